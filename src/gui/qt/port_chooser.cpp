#include "gui/qt/port_chooser.h"

#include "gui/qt/form_view.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace qorva::gui {

PortChooser::PortChooser(const std::vector<SerialDeviceInfo>& devices, const std::string& port,
                         const std::string& current, QWidget* parent)
    : QDialog(parent), list_(new QTreeWidget(this)), device_(new QLineEdit(qt(current), this)) {
    setObjectName("PortChooser");
    setWindowTitle(qt("Comm Port " + port));
    list_->setObjectName("PortDevices");
    list_->setRootIsDecorated(false);
    list_->setHeaderLabels({"Device", "Description", "Manufacturer", "Serial number"});
    for (const SerialDeviceInfo& device : devices) {
        auto* row = new QTreeWidgetItem(list_, {qt(device.path), qt(device.description),
                                                qt(device.manufacturer), qt(device.serialNumber)});
        if (device.path == current) list_->setCurrentItem(row);
    }
    list_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    device_->setObjectName("PortDevice");
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    ok->setEnabled(!current.empty());
    auto* column = new QVBoxLayout(this);
    column->addWidget(list_, 1);
    if (devices.empty()) column->addWidget(new QLabel("No serial device found.", this));
    column->addWidget(device_);
    column->addWidget(buttons);
    // The selection, not the current row: a list that gets the focus makes its first row
    // current, which must not replace the device shown.
    connect(list_, &QTreeWidget::itemSelectionChanged, this, [this] {
        const auto rows = list_->selectedItems();
        if (!rows.isEmpty()) device_->setText(rows.first()->text(0));
    });
    connect(list_, &QTreeWidget::itemDoubleClicked, this, &QDialog::accept);
    connect(device_, &QLineEdit::textChanged, ok,
            [ok](const QString& text) { ok->setEnabled(!text.trimmed().isEmpty()); });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    resize(560, 280);
}

std::optional<std::string> PortChooser::chosenDevice() const {
    const QString device = device_->text().trimmed();
    if (result() != QDialog::Accepted || device.isEmpty()) return std::nullopt;
    return device.toStdString();
}

} // namespace qorva::gui
