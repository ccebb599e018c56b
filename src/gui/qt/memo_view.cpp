#include "gui/qt/memo_view.h"

#include "platform/controls.h"

#include <QFontDatabase>
#include <QScrollBar>

namespace qorva::gui {

MemoLines::MemoLines(const TMemo& memo, QObject* parent)
    : QAbstractListModel(parent), memo_(memo), rows_(static_cast<int>(memo.Lines().size())) {}

int MemoLines::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

// Record text is bytes, one character each; a line shows without its line end.
QVariant MemoLines::data(const QModelIndex& index, int role) const {
    const auto& lines = memo_.Lines();
    if (role != Qt::DisplayRole || index.row() < 0 || index.row() >= static_cast<int>(lines.size()))
        return {};
    const std::string_view line = MonitorLine(lines[static_cast<size_t>(index.row())]);
    return QString::fromLatin1(line.data(), static_cast<qsizetype>(line.size()));
}

void MemoLines::follow(ControlProperty property) {
    const int lines = static_cast<int>(memo_.Lines().size());
    switch (property) {
    case ControlProperty::LineAppended:
        beginInsertRows({}, rows_, lines - 1);
        rows_ = lines;
        endInsertRows();
        break;
    case ControlProperty::LastLineChanged:
        emit dataChanged(index(rows_ - 1), index(rows_ - 1));
        break;
    case ControlProperty::LastLineRemoved:
        beginRemoveRows({}, lines, rows_ - 1);
        rows_ = lines;
        endRemoveRows();
        break;
    case ControlProperty::FirstLinesRemoved:
        beginRemoveRows({}, 0, rows_ - lines - 1);
        rows_ = lines;
        endRemoveRows();
        break;
    case ControlProperty::LinesCleared:
        beginResetModel();
        rows_ = lines;
        endResetModel();
        break;
    default:
        break;
    }
}

MemoView::MemoView(const TMemo& memo, QWidget* parent) : QListView(parent), lines_(memo, this) {
    setModel(&lines_);
    setUniformItemSizes(true);
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    QPalette colours = palette();
    colours.setColor(QPalette::Text, QColor(0, 0, 128));
    setPalette(colours);
}

void MemoView::follow(ControlProperty property) {
    const bool atEnd = verticalScrollBar()->value() == verticalScrollBar()->maximum();
    lines_.follow(property);
    if (!atEnd || scrollPending_) return;
    // Once the changes of this pass are in: scrolling lays out every row, so it is done
    // once for many lines.
    scrollPending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            scrollPending_ = false;
            scrollToBottom();
        },
        Qt::QueuedConnection);
}

} // namespace qorva::gui
