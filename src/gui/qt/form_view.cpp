/*
 * Builds one Qt widget per control of a form's tree and keeps each in step with its control. build
 * asks create for the widget of the control's kind, and containers recurse through buildChildren
 * or addPage. It then records the widget in widgets_, lets bind connect user signals to the
 * control's setters, and fills caption, items and choice through the show helpers. Later,
 * controlChanged, reached through the form subscription, routes each property change to the same
 * helpers; menu items are kept as actions in actions_. Radio group items live in itemButtons_ and
 * itemNotes_ and are rebuilt whenever the group's items change.
 */
#include "gui/qt/form_view.h"

#include "gui/qt/memo_view.h"
#include "gui/qt/pictures.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace qorva::gui {

// QString::fromStdString reads the bytes as UTF-8.
QString qt(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

namespace {

// A page control with several rows of tabs: a grid of exclusive buttons over the pages.
class TabRowPages : public QWidget {
  public:
    // The tabs sit in a grid above the stack, and the stack takes all the stretch. Margins and
    // spacing are zero so the tabs touch the page frame.
    TabRowPages(int tabsPerRow, QWidget* parent) : QWidget(parent), tabsPerRow_(tabsPerRow) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        rows_ = new QGridLayout;
        rows_->setSpacing(0);
        column->addLayout(rows_);
        stack_ = new QStackedWidget(this);
        stack_->setFrameShape(QFrame::StyledPanel);
        column->addWidget(stack_, 1);
        buttons_.setExclusive(true);
    }
    // The stack index doubles as the button's id and fixes its grid cell: with 4 tabs per row,
    // page 5 lands in row 1, column 1. tabsPerRow_ must be above zero; create only makes this
    // widget when TabsPerRow > 0.
    void addPage(QWidget* page, const QString& text) {
        const int index = stack_->addWidget(page);
        auto* tab = new QToolButton(this);
        tab->setText(text);
        tab->setCheckable(true);
        tab->setAutoRaise(false);
        tab->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        buttons_.addButton(tab, index);
        rows_->addWidget(tab, index / tabsPerRow_, index % tabsPerRow_);
    }
    QStackedWidget* stack() const { return stack_; }
    QAbstractButton* tab(int index) const { return buttons_.button(index); }
    QButtonGroup& tabs() { return buttons_; }
    // setChecked emits no clicked or idClicked signal, so showing a page from the control never
    // calls back into setActivePageIndex.
    void setCurrent(int index) {
        if (QAbstractButton* button = tab(index)) button->setChecked(true);
        stack_->setCurrentIndex(index);
    }

  private:
    int tabsPerRow_;
    QGridLayout* rows_;
    QStackedWidget* stack_;
    // Ids are page indices, so tab(index) and idClicked speak in the control's page numbers.
    QButtonGroup buttons_;
};

// The width of one indent step (LayoutHints::indent): a check box's box and its gap.
constexpr int kIndentStep = 22;

// The page control that shows a page; none for a page outside one.
const TPageControl* pagesOf(const TTabSheet& page) {
    // The kind is checked before the static_cast; a page under any other parent gets nullptr.
    const TControl* parent = page.Parent();
    return parent && parent->Kind() == ControlKind::PageControl
               ? static_cast<const TPageControl*>(parent)
               : nullptr;
}

} // namespace

// Subscribing here and unsubscribing in the destructor limits controlChanged calls to the view's
// lifetime.
FormView::FormView(TForm& form) : form_(form) {
    form_.subscribe(*this);
}

FormView::~FormView() {
    form_.unsubscribe(*this);
}

// window must not be null. Recording the form itself lets widgetOf(form_) find the window.
void FormView::setWindow(QWidget* window) {
    window_ = window;
    window_->setWindowTitle(qt(form_.Caption()));
    widgets_[&form_] = window;
}

// Kinds that create turns down (timers, menus, forms other than this one) are never recorded, so
// they give nullptr.
QWidget* FormView::widgetOf(const TControl& control) const {
    const auto found = widgets_.find(&control);
    return found == widgets_.end() ? nullptr : found->second;
}

// Only controls passed through buildMenu have an action.
QAction* FormView::actionOf(const TControl& control) const {
    const auto found = actions_.find(&control);
    return found == actions_.end() ? nullptr : found->second;
}

// The widget is recorded before the show helpers run, because they find it through widgetOf. bind
// comes before them, so a write-back that changes state must not look like a user action; the
// helpers either use signal blockers or rely on signals Qt sends only for user input. Visible
// controls get no explicit show, so Qt's default applies.
QWidget* FormView::build(TControl& control, QWidget* parent) {
    QWidget* widget = create(control, parent);
    if (!widget) return nullptr;
    widgets_[&control] = widget;
    bind(control, widget);
    widget->setObjectName(qt(control.Name()));
    widget->setToolTip(qt(control.Hint()));
    widget->setEnabled(control.Enabled());
    if (!control.Visible()) widget->setHidden(true);
    showCaption(control);
    showItems(control);
    showChoice(control);
    return widget;
}

// The container's lines as the model arranges them (ArrangeChildren): a line of several
// controls side by side with the space left at its end, a filling line taking the height
// that is left, and the space left at the bottom when no line fills.
void FormView::buildChildren(TControl& container, QWidget* widget) {
    // Example: a line of two buttons becomes a horizontal row followed by a stretch that pushes
    // them left. A single Fill line is added with stretch 1 and takes the remaining height.
    auto* column = new QVBoxLayout(widget);
    const Arrangement arrangement = ArrangeChildren(container);
    for (const LayoutLine& line : arrangement.lines) {
        // Only block and button rows sit side by side; each other placement gets one full-width
        // entry per control.
        const bool row =
            line.placement == Placement::BlockRow || line.placement == Placement::ButtonRow;
        if (!row) {
            for (TControl* child : line.controls)
                if (QWidget* childWidget = build(*child, widget))
                    column->addWidget(childWidget, line.placement == Placement::Fill ? 1 : 0);
            continue;
        }
        auto* rowLayout = new QHBoxLayout;
        column->addLayout(rowLayout);
        for (TControl* child : line.controls)
            if (QWidget* childWidget = build(*child, widget))
                rowLayout->addWidget(childWidget, 0, Qt::AlignTop);
        rowLayout->addStretch(1);
    }
    // Without a filling line, the bottom stretch keeps all lines packed at the top.
    if (!arrangement.filled) column->addStretch(1);
}

// One widget per kind; kinds that are no widget (menus, timers) get none.
QWidget* FormView::create(TControl& control, QWidget* parent) {
    switch (control.Kind()) {
    case ControlKind::Timer:
    case ControlKind::MainMenu:
    case ControlKind::MenuItem:
    case ControlKind::Form:
        return nullptr;
    case ControlKind::PageControl: {
        auto& pages = static_cast<TPageControl&>(control);
        QWidget* widget = nullptr;
        // A positive TabsPerRow picks the multi-row tab grid, and every later cast on this control
        // relies on that same test.
        if (pages.TabsPerRow > 0) {
            widget = new TabRowPages(pages.TabsPerRow, parent);
        } else {
            auto* tabs = new QTabWidget(parent);
            if (pages.TabsOnRight) tabs->setTabPosition(QTabWidget::East);
            widget = tabs;
        }
        // Pages are added in page order, so the tab index equals the page index that showCaption
        // and showVisible use through PageIndex.
        for (int i = 0; i < pages.PageCount(); ++i) addPage(pages, *pages.Page(i), widget);
        return widget;
    }
    case ControlKind::TabSheet:
    case ControlKind::GroupBox: {
        // A group box shows a title while a tab sheet is a plain widget; both lay out their
        // children the same way.
        QWidget* widget =
            control.Kind() == ControlKind::GroupBox ? new QGroupBox(parent) : new QWidget(parent);
        buildChildren(control, widget);
        return widget;
    }
    case ControlKind::RadioGroup: {
        auto* box = new QGroupBox(parent);
        // The grid is owned by the box and starts empty; radioItems fills it when build calls
        // showItems.
        new QGridLayout(box);
        return box;
    }
    case ControlKind::CheckBox:
        return new QCheckBox(parent);
    case ControlKind::RadioButton: {
        auto* radio = new QRadioButton(parent);
        // With auto-exclusion off, Qt does not uncheck sibling buttons by itself; the controls
        // decide, and their change notifications update each button.
        radio->setAutoExclusive(false);
        return radio;
    }
    case ControlKind::Button: {
        auto* button = new QPushButton(parent);
        button->setDefault(static_cast<TButton&>(control).Default);
        // A large button gets a bold font 4 points larger and a minimum size of 120 by 44.
        if (control.Layout.large) {
            QFont font = button->font();
            font.setBold(true);
            font.setPointSize(font.pointSize() + 4);
            button->setFont(font);
            button->setMinimumSize(120, 44);
        }
        return button;
    }
    case ControlKind::ComboBox: {
        auto* combo = new QComboBox(parent);
        // NoInsert keeps typed text out of the item list; bind passes that text to the control
        // instead.
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        return combo;
    }
    case ControlKind::Memo:
        // The memo view is handed the memo itself, and showMemo later tells it only which kind of
        // line change happened.
        return new MemoView(static_cast<TMemo&>(control), parent);
    case ControlKind::Edit: {
        auto& edit = static_cast<TEdit&>(control);
        auto* line = new QLineEdit(parent);
        line->setReadOnly(edit.ReadOnly());
        line->setText(qt(edit.Text()));
        return line;
    }
    case ControlKind::ListBox:
        return new QListWidget(parent);
    case ControlKind::StatusBar:
        // A status bar shows its SimpleText; showCaption leaves it alone.
        return new QLabel(qt(static_cast<TStatusBar&>(control).SimpleText()), parent);
    case ControlKind::Label: {
        auto* label = new QLabel(parent);
        // The indent becomes a left margin of indent × kIndentStep pixels: an indent of 2 gives
        // 44.
        label->setContentsMargins(control.Layout.indent * kIndentStep, 0, 0, 0);
        return label;
    }
    case ControlKind::Image: {
        auto* label = new QLabel(parent);
        label->setPixmap(Picture(static_cast<TImage&>(control).Picture));
        return label;
    }
    }
    // Any kind not listed in the switch gets no widget.
    return nullptr;
}

// The page is built with no parent, and addTab or TabRowPages::addPage takes it over. Its caption
// is passed here because, during create, the page control's widget is not yet recorded, so
// showCaption cannot find the tab.
void FormView::addPage(const TPageControl& pages, TTabSheet& page, QWidget* pagesWidget) {
    QWidget* pageWidget = build(page, nullptr);
    if (pages.TabsPerRow > 0)
        static_cast<TabRowPages*>(pagesWidget)->addPage(pageWidget, qt(page.Caption()));
    else
        static_cast<QTabWidget*>(pagesWidget)->addTab(pageWidget, qt(page.Caption()));
    if (!page.Visible()) showVisible(page);
}

// A user's action becomes the control's own setter or click; afterwards the widget shows
// the control's state again, in case the control kept its old one.
void FormView::bind(TControl& control, QWidget* widget) {
    switch (control.Kind()) {
    case ControlKind::CheckBox: {
        auto* box = static_cast<TCheckBox*>(&control);
        auto* check = static_cast<QCheckBox*>(widget);
        // The control may refuse or adjust the tick, so the box is set back to Checked() with its
        // signals blocked.
        QObject::connect(check, &QCheckBox::clicked, check, [box, check](bool on) {
            box->setChecked(on);
            const QSignalBlocker quiet(check);
            check->setChecked(box->Checked());
        });
        break;
    }
    case ControlKind::RadioButton: {
        auto* radio = static_cast<TRadioButton*>(&control);
        auto* button = static_cast<QRadioButton*>(widget);
        // A click always asks for true; when the control keeps it unchecked, the button is
        // unchecked again.
        QObject::connect(button, &QRadioButton::clicked, button, [radio, button] {
            radio->setChecked(true);
            const QSignalBlocker quiet(button);
            button->setChecked(radio->Checked());
        });
        break;
    }
    case ControlKind::Button: {
        auto* button = static_cast<TButton*>(&control);
        QObject::connect(static_cast<QPushButton*>(widget), &QPushButton::clicked, widget,
                         [button] { button->Click(); });
        break;
    }
    case ControlKind::ComboBox: {
        auto* combo = static_cast<TComboBox*>(&control);
        auto* box = static_cast<QComboBox*>(widget);
        // activated fires only on a user's choice. showChoice then brings the edit text into line
        // with the control's Text for the chosen item.
        QObject::connect(box, &QComboBox::activated, box, [this, combo](int index) {
            combo->setItemIndex(index);
            showChoice(*combo);
        });
        // textEdited fires only on typing, not on setEditText, so showChoice's writes do not come
        // back here.
        QObject::connect(box->lineEdit(), &QLineEdit::textEdited, box,
                         [combo](const QString& text) { combo->setText(text.toStdString()); });
        break;
    }
    case ControlKind::PageControl: {
        auto* pages = static_cast<TPageControl*>(&control);
        const auto choose = [this, pages](int index) {
            pages->setActivePageIndex(index);
            showActivePage(*pages);
        };
        // bind runs after create, so the currentChanged signals sent while tabs were being added
        // never reach choose. showActivePage blocks later programmatic changes.
        if (pages->TabsPerRow > 0)
            QObject::connect(&static_cast<TabRowPages*>(widget)->tabs(), &QButtonGroup::idClicked,
                             widget, choose);
        else
            QObject::connect(static_cast<QTabWidget*>(widget), &QTabWidget::currentChanged, widget,
                             choose);
        break;
    }
    case ControlKind::Edit: {
        auto* edit = static_cast<TEdit*>(&control);
        QObject::connect(static_cast<QLineEdit*>(widget), &QLineEdit::textEdited, widget,
                         [edit](const QString& text) { edit->setText(text.toStdString()); });
        break;
    }
    case ControlKind::ListBox: {
        auto* list = static_cast<TListBox*>(&control);
        auto* items = static_cast<QListWidget*>(widget);
        // A selection change with nothing selected sends no Click, but the list is still redrawn
        // from the control's ItemIndex.
        QObject::connect(items, &QListWidget::itemSelectionChanged, items, [this, list, items] {
            const QList<QListWidgetItem*> selected = items->selectedItems();
            if (!selected.isEmpty()) list->Click(items->row(selected.first()));
            showChoice(*list);
        });
        break;
    }
    default:
        break;
    }
}

// One submenu level is built: a top-level item with children becomes a submenu whose menuAction
// stands for it, and its children become plain actions. Only childless MenuItem kinds connect
// triggered to Click.
void FormView::buildMenu(TMainMenu& menu, QMenuBar* bar) {
    const auto bindAction = [this, bar](TControl& item, QAction* action) {
        actions_[&item] = action;
        action->setObjectName(qt(item.Name()));
        action->setEnabled(item.Enabled());
        action->setVisible(item.Visible());
        if (item.Kind() == ControlKind::MenuItem && item.Children().empty()) {
            auto* clickable = static_cast<TMenuItem*>(&item);
            QObject::connect(action, &QAction::triggered, bar, [clickable] { clickable->Click(); });
        }
    };
    for (TControl* item : menu.Children()) {
        if (item->Children().empty()) {
            bindAction(*item, bar->addAction(qt(item->Caption())));
            continue;
        }
        QMenu* submenu = bar->addMenu(qt(item->Caption()));
        bindAction(*item, submenu->menuAction());
        for (TControl* subitem : item->Children())
            bindAction(*subitem, submenu->addAction(qt(subitem->Caption())));
    }
}

// A control with an action is a menu entry, so only caption, enabled and visible apply; other
// properties are dropped. A control with neither an action nor a widget is ignored.
void FormView::controlChanged(const TControl& control, ControlProperty property) {
    if (QAction* action = actionOf(control)) {
        if (property == ControlProperty::Caption) action->setText(qt(control.Caption()));
        if (property == ControlProperty::Enabled) action->setEnabled(control.Enabled());
        if (property == ControlProperty::Visible) action->setVisible(control.Visible());
        return;
    }
    QWidget* widget = widgetOf(control);
    if (!widget) return;
    switch (property) {
    case ControlProperty::Caption:
        showCaption(control);
        break;
    case ControlProperty::Hint:
        widget->setToolTip(qt(control.Hint()));
        break;
    case ControlProperty::Enabled:
        widget->setEnabled(control.Enabled());
        break;
    case ControlProperty::Visible:
        showVisible(control);
        break;
    // Refilling items clears the Qt selection, so the choice is shown again right after.
    case ControlProperty::Items:
    case ControlProperty::ItemNotes:
        showItems(control);
        showChoice(control);
        break;
    case ControlProperty::Checked:
    case ControlProperty::ItemIndex:
    case ControlProperty::Text:
    case ControlProperty::ActivePage:
        showChoice(control);
        break;
    case ControlProperty::ReadOnly:
        // ReadOnly is taken to come only from an Edit; the cast relies on that.
        static_cast<QLineEdit*>(widget)->setReadOnly(static_cast<const TEdit&>(control).ReadOnly());
        break;
    case ControlProperty::SimpleText:
        static_cast<QLabel*>(widget)->setText(
            qt(static_cast<const TStatusBar&>(control).SimpleText()));
        break;
    case ControlProperty::LineAppended:
    case ControlProperty::LastLineChanged:
    case ControlProperty::LastLineRemoved:
    case ControlProperty::FirstLinesRemoved:
    case ControlProperty::LinesCleared:
        showMemo(static_cast<const TMemo&>(control), property);
        break;
    }
}

// Only this view's own form retitles the window, and only after setWindow. A tab sheet's caption
// is the text of its tab at PageIndex.
void FormView::showCaption(const TControl& control) {
    const QString caption = qt(control.Caption());
    QWidget* widget = widgetOf(control);
    switch (control.Kind()) {
    case ControlKind::Form:
        if (&control == &form_ && window_) window_->setWindowTitle(caption);
        break;
    case ControlKind::TabSheet: {
        const auto& page = static_cast<const TTabSheet&>(control);
        const TPageControl* pages = pagesOf(page);
        QWidget* pagesWidget = pages ? widgetOf(*pages) : nullptr;
        if (!pagesWidget) break;
        if (pages->TabsPerRow > 0) {
            if (QAbstractButton* tab =
                    static_cast<TabRowPages*>(pagesWidget)->tab(page.PageIndex()))
                tab->setText(caption);
        } else {
            static_cast<QTabWidget*>(pagesWidget)->setTabText(page.PageIndex(), caption);
        }
        break;
    }
    case ControlKind::GroupBox:
    case ControlKind::RadioGroup:
        static_cast<QGroupBox*>(widget)->setTitle(caption);
        break;
    case ControlKind::Button:
    case ControlKind::CheckBox:
    case ControlKind::RadioButton:
        static_cast<QAbstractButton*>(widget)->setText(caption);
        break;
    case ControlKind::Label:
        static_cast<QLabel*>(widget)->setText(caption);
        break;
    default: // no caption shown: the status bar shows its SimpleText, an image its picture
        break;
    }
}

void FormView::showVisible(const TControl& control) {
    // A page is hidden by hiding its tab, not its widget. Before the page control's widget is
    // recorded, this does nothing.
    if (control.Kind() == ControlKind::TabSheet) {
        const auto& page = static_cast<const TTabSheet&>(control);
        const TPageControl* pages = pagesOf(page);
        QWidget* pagesWidget = pages ? widgetOf(*pages) : nullptr;
        if (!pagesWidget) return;
        if (pages->TabsPerRow > 0) {
            if (QAbstractButton* tab =
                    static_cast<TabRowPages*>(pagesWidget)->tab(page.PageIndex()))
                tab->setVisible(control.Visible());
        } else {
            static_cast<QTabWidget*>(pagesWidget)
                ->setTabVisible(page.PageIndex(), control.Visible());
        }
        return;
    }
    if (QWidget* widget = widgetOf(control)) widget->setVisible(control.Visible());
}

// The items in the group's grid (TRadioGroup::ItemCell), each with its note beside it
// when the group has notes.
void FormView::radioItems(TRadioGroup& group) {
    auto* box = static_cast<QGroupBox*>(widgetOf(group));
    auto& buttons = itemButtons_[&group];
    for (QAbstractButton* button : buttons) delete button;
    buttons.clear();
    auto& notes = itemNotes_[&group];
    for (QLabel* note : notes) delete note;
    notes.clear();
    auto* grid = static_cast<QGridLayout*>(box->layout());
    const int count = static_cast<int>(group.Items().size());
    const auto& noteTexts = group.ItemNotes();
    const int span = noteTexts.empty() ? 1 : 2;
    for (int i = 0; i < count; ++i) {
        const TRadioGroup::Cell cell = group.ItemCell(i);
        auto* radio = new QRadioButton(qt(group.Items()[static_cast<size_t>(i)]), box);
        radio->setAutoExclusive(false);
        radio->setObjectName(qt(group.Name() + "." + std::to_string(i)));
        grid->addWidget(radio, cell.row, cell.column * span);
        // The lambda holds the group by reference, so the group must outlive these buttons.
        // showChoice follows because the control may keep its old index.
        QObject::connect(radio, &QRadioButton::clicked, radio, [this, &group, i] {
            group.setItemIndex(i);
            showChoice(group);
        });
        buttons.push_back(radio);
        if (static_cast<size_t>(i) >= noteTexts.size()) continue;
        auto* note = new QLabel(qt(noteTexts[static_cast<size_t>(i)]), box);
        note->setObjectName(qt(group.Name() + ".note." + std::to_string(i)));
        // The placeholder colour role sets the note apart from the item text.
        note->setForegroundRole(QPalette::PlaceholderText);
        grid->addWidget(note, cell.row, cell.column * span + 1);
        notes.push_back(note);
    }
}

void FormView::showItems(const TControl& control) {
    QWidget* widget = widgetOf(control);
    switch (control.Kind()) {
    case ControlKind::RadioGroup:
        // The const_cast is needed because radioItems connects clicks to the group's setter.
        radioItems(const_cast<TRadioGroup&>(static_cast<const TRadioGroup&>(control)));
        break;
    case ControlKind::ComboBox: {
        auto* box = static_cast<QComboBox*>(widget);
        // Blocking stops clear and addItem from sending signals. For the list box that matters:
        // itemSelectionChanged would otherwise call Click during a refill.
        const QSignalBlocker quiet(box);
        box->clear();
        for (const auto& item : static_cast<const TComboBox&>(control).Items())
            box->addItem(qt(item));
        break;
    }
    case ControlKind::ListBox: {
        auto* items = static_cast<QListWidget*>(widget);
        const QSignalBlocker quiet(items);
        items->clear();
        for (const auto& item : static_cast<const TListBox&>(control).Items())
            items->addItem(qt(item));
        break;
    }
    default:
        break;
    }
}

// The state a user can change: what is ticked, chosen, typed or shown.
void FormView::showChoice(const TControl& control) {
    QWidget* widget = widgetOf(control);
    switch (control.Kind()) {
    case ControlKind::CheckBox: {
        auto* check = static_cast<QCheckBox*>(widget);
        const QSignalBlocker quiet(check);
        check->setChecked(static_cast<const TCheckBox&>(control).Checked());
        break;
    }
    case ControlKind::RadioButton: {
        auto* button = static_cast<QRadioButton*>(widget);
        const QSignalBlocker quiet(button);
        button->setChecked(static_cast<const TRadioButton&>(control).Checked());
        break;
    }
    case ControlKind::RadioGroup: {
        // Each button is checked only when its index equals ItemIndex, so an index of -1 leaves
        // all of them unchecked. setChecked sends no clicked, so no blocker is needed.
        const int chosen = static_cast<const TRadioGroup&>(control).ItemIndex();
        const auto& buttons = itemButtons_[&control];
        for (size_t i = 0; i < buttons.size(); ++i)
            buttons[i]->setChecked(static_cast<int>(i) == chosen);
        break;
    }
    case ControlKind::ComboBox: {
        const auto& combo = static_cast<const TComboBox&>(control);
        auto* box = static_cast<QComboBox*>(widget);
        const QSignalBlocker quiet(box);
        // Typed text outside the items overrides the chosen item's text; for example, Text "abc"
        // with ItemIndex -1 shows an empty selection with "abc" in the edit line.
        box->setCurrentIndex(combo.ItemIndex());
        if (box->currentText() != qt(combo.Text())) box->setEditText(qt(combo.Text()));
        break;
    }
    case ControlKind::Edit: {
        const auto& edit = static_cast<const TEdit&>(control);
        auto* line = static_cast<QLineEdit*>(widget);
        // The text is written only when it differs. The user's own edit has already reached the
        // control through textEdited, so their line is not replaced while they type.
        if (line->text() != qt(edit.Text())) line->setText(qt(edit.Text()));
        break;
    }
    case ControlKind::PageControl:
        showActivePage(static_cast<const TPageControl&>(control));
        break;
    case ControlKind::ListBox: {
        auto* items = static_cast<QListWidget*>(widget);
        const QSignalBlocker quiet(items);
        // An ItemIndex of -1 leaves no row current.
        items->setCurrentRow(static_cast<const TListBox&>(control).ItemIndex());
        break;
    }
    default:
        break;
    }
}

void FormView::showActivePage(const TPageControl& pages) {
    QWidget* widget = widgetOf(pages);
    if (!widget) return;
    // The row grid needs no blocker because setCurrent only checks a button; a QTabWidget would
    // send currentChanged and call choose again.
    if (pages.TabsPerRow > 0) {
        static_cast<TabRowPages*>(widget)->setCurrent(pages.ActivePageIndex());
    } else {
        auto* tabs = static_cast<QTabWidget*>(widget);
        const QSignalBlocker quiet(tabs);
        tabs->setCurrentIndex(pages.ActivePageIndex());
    }
}

// The widget of a memo is always the MemoView that create made for it.
void FormView::showMemo(const TMemo& memo, ControlProperty property) {
    static_cast<MemoView*>(widgetOf(memo))->follow(property);
}

} // namespace qorva::gui
