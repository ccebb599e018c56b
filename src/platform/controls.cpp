/*
 * Implements a form's control tree and the setters that change its controls. Each control
 * registers with its parent when built and takes the parent's form. A setter stores its value
 * through update and, only when the value differs, calls changed with the property, which reaches
 * the form's observers through TForm::notify; the control's own handler runs after that where it
 * has one. ArrangeChildren groups a container's children into lines for layout, and TTimer ties
 * its enabled state to a timer on the event loop.
 */
#include "platform/controls.h"

#include <algorithm>

namespace qorva {

// Stores value in field; false when the field held it already, so nothing changed.
template <class T> bool update(T& field, T value) {
    // Equality decides, so setting a value a control already holds raises no notification and runs
    // no handler.
    if (field == value) return false;
    field = std::move(value);
    return true;
}

static bool parseIndex(const std::string& text, int& out) {
    // At most six characters, so the value fits an int ("-99999" to "999999"); a lone "-", a '+'
    // or any other non-digit is refused.
    if (text.empty() || text.size() > 6) return false;
    size_t start = text[0] == '-' ? 1 : 0;
    if (start == text.size()) return false;
    int value = 0;
    for (size_t i = start; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
    }
    out = start ? -value : value;
    return true;
}

const char* KindName(ControlKind kind) {
    switch (kind) {
    case ControlKind::Form:
        return "TForm";
    case ControlKind::GroupBox:
        return "TGroupBox";
    case ControlKind::Label:
        return "TLabel";
    case ControlKind::Image:
        return "TImage";
    case ControlKind::Button:
        return "TButton";
    case ControlKind::MainMenu:
        return "TMainMenu";
    case ControlKind::MenuItem:
        return "TMenuItem";
    case ControlKind::CheckBox:
        return "TCheckBox";
    case ControlKind::RadioButton:
        return "TRadioButton";
    case ControlKind::RadioGroup:
        return "TRadioGroup";
    case ControlKind::ComboBox:
        return "TComboBox";
    case ControlKind::TabSheet:
        return "TTabSheet";
    case ControlKind::PageControl:
        return "TPageControl";
    case ControlKind::Memo:
        return "TMemo";
    case ControlKind::Edit:
        return "TEdit";
    case ControlKind::ListBox:
        return "TListBox";
    case ControlKind::StatusBar:
        return "TStatusBar";
    case ControlKind::Timer:
        return "TTimer";
    }
    // Reached only for a value outside the named kinds.
    return "TControl";
}

// Group boxes and radio groups stand side by side, as do buttons; a monitor or a page
// control takes the height that is left; timers, menus and pages have no place of their own.
Placement DefaultPlacement(ControlKind kind) {
    // Every kind not named below takes a line of its own.
    switch (kind) {
    case ControlKind::GroupBox:
    case ControlKind::RadioGroup:
        return Placement::BlockRow;
    case ControlKind::Button:
        return Placement::ButtonRow;
    case ControlKind::Memo:
    case ControlKind::PageControl:
        return Placement::Fill;
    case ControlKind::MainMenu:
    case ControlKind::MenuItem:
    case ControlKind::TabSheet:
    case ControlKind::Timer:
        return Placement::None;
    default:
        return Placement::Line;
    }
}

Arrangement ArrangeChildren(const TControl& container) {
    Arrangement arrangement;
    for (TControl* child : container.Children()) {
        const Placement placement = child->placement();
        if (placement == Placement::None) continue;
        // Only consecutive children with the same row placement share a line: button, button,
        // label, button gives [button, button], [label], [button]. A child with no place is
        // skipped without breaking a row, so two buttons around a timer still share one line.
        const bool row = placement == Placement::BlockRow || placement == Placement::ButtonRow;
        if (row && !arrangement.lines.empty() && arrangement.lines.back().placement == placement)
            arrangement.lines.back().controls.push_back(child);
        else
            arrangement.lines.push_back({{child}, placement});
        // filled tells whether any child takes the leftover height.
        arrangement.filled = arrangement.filled || placement == Placement::Fill;
    }
    return arrangement;
}

TControl::TControl(std::string name, TControl* parent) : TControl(std::move(name), parent, true) {}

// The form comes from the parent, so a parent must be built before its children; children are kept
// in construction order, which fixes both page order and layout order.
TControl::TControl(std::string name, TControl* parent, bool enabled)
    : name_(std::move(name)), parent_(parent), form_(parent ? parent->form_ : nullptr),
      enabled_(enabled) {
    if (parent_) parent_->children_.push_back(this);
}

void TControl::setCaption(std::string caption) {
    if (update(caption_, std::move(caption))) changed(ControlProperty::Caption);
}

void TControl::setHint(std::string hint) {
    if (update(hint_, std::move(hint))) changed(ControlProperty::Hint);
}

void TControl::setEnabled(bool on) {
    if (!update(enabled_, on)) return;
    // The kind's own hook runs before observers hear, so a timer is already started or stopped
    // when they are told.
    enabledChanged();
    changed(ControlProperty::Enabled);
}

void TControl::setVisible(bool on) {
    if (update(visible_, on)) changed(ControlProperty::Visible);
}

TForm::TForm(std::string name) : TControl(std::move(name), nullptr) {
    // A form has no parent to take its form from, so it points at itself.
    form_ = this;
}

TControl* TForm::find(const std::string& name) {
    // The form's own name is matched first, then the registered names; nullptr when neither has
    // it.
    if (name == Name()) return this;
    const auto found = byName_.find(name);
    return found == byName_.end() ? nullptr : found->second;
}

void TForm::subscribe(FormObserver& observer) {
    // Subscribing twice still tells the observer only once.
    if (std::find(observers_.begin(), observers_.end(), &observer) == observers_.end())
        observers_.push_back(&observer);
}

// While observers are being told, a leaving one is only blanked, so the others are all
// told; the blanks go when the outermost notification ends.
void TForm::unsubscribe(FormObserver& observer) {
    auto found = std::find(observers_.begin(), observers_.end(), &observer);
    if (found == observers_.end()) return;
    if (notifying_)
        *found = nullptr;
    else
        observers_.erase(found);
}

void TForm::notify(const TControl& control, ControlProperty property) {
    ++notifying_;
    // Indexing rather than iterators keeps the loop valid if an observer subscribes another during
    // the call, and the newcomer is reached too, since size is read on each pass. The counter lets
    // notifications nest; blanks are erased only when the outermost one ends.
    for (size_t i = 0; i < observers_.size(); ++i)
        if (FormObserver* observer = observers_[i]) observer->controlChanged(control, property);
    if (--notifying_ == 0) std::erase(observers_, nullptr);
}

void TButton::Click() {
    // A hidden or disabled button ignores clicks.
    if (Enabled() && Visible() && OnClick) OnClick();
}

void TCheckBox::setChecked(bool value) {
    if (!update(checked_, value)) return;
    changed(ControlProperty::Checked);
    // OnClick runs only on a real change, after observers have heard.
    if (OnClick) OnClick();
}

static bool parseBool(const std::string& value, bool& out) {
    // Only "0" and "1" are accepted.
    if (value != "0" && value != "1") return false;
    out = value == "1";
    return true;
}

bool TCheckBox::setFromText(const std::string& value) {
    bool on = false;
    if (!parseBool(value, on)) return false;
    setChecked(on);
    return true;
}

void TRadioButton::setChecked(bool value) {
    if (!update(checked_, value)) return;
    changed(ControlProperty::Checked);
    if (!value) return;
    // Checking unchecks every other radio button under the same parent, each one notified but none
    // running its OnClick; unchecking touches no sibling and runs no handler. The control needs a
    // parent.
    for (TControl* sibling : Parent()->Children())
        if (sibling != this && sibling->Kind() == ControlKind::RadioButton)
            if (auto* radio = static_cast<TRadioButton*>(sibling); update(radio->checked_, false))
                radio->changed(ControlProperty::Checked);
    if (OnClick) OnClick();
}

bool TRadioButton::setFromText(const std::string& value) {
    bool on = false;
    if (!parseBool(value, on)) return false;
    setChecked(on);
    return true;
}

void TRadioGroup::setItems(std::vector<std::string> items) {
    if (!update(items_, std::move(items))) return;
    changed(ControlProperty::Items);
    // A selection that falls off the shorter list resets to -1, which notifies and runs OnClick.
    if (itemIndex_ >= static_cast<int>(items_.size())) setItemIndex(-1);
}

TRadioGroup::Cell TRadioGroup::ItemCell(int index) const {
    // Items fill columns top to bottom: 5 items in 2 columns make 3 rows, and item 4 gets 4 % 3 =
    // 1 and 4 / 3 = 1. Columns below 1 count as 1, and an empty list still has one row.
    const int columns = std::max(Columns, 1);
    const int count = static_cast<int>(items_.size());
    const int rows = std::max((count + columns - 1) / columns, 1);
    return {index % rows, index / rows};
}

void TRadioGroup::setItemIndex(int index) {
    // Out-of-range and unchanged indexes are ignored; -1 clears the selection.
    if (index < -1 || index >= static_cast<int>(items_.size()) || index == itemIndex_) return;
    itemIndex_ = index;
    changed(ControlProperty::ItemIndex);
    if (OnClick) OnClick();
}

void TRadioGroup::setItemNotes(std::vector<std::string> notes) {
    if (update(itemNotes_, std::move(notes))) changed(ControlProperty::ItemNotes);
}

bool TRadioGroup::setFromText(const std::string& value) {
    int index = 0;
    // An index out of range is reported as false, while an unchanged one still returns true.
    if (!parseIndex(value, index) || index < -1 || index >= static_cast<int>(items_.size()))
        return false;
    setItemIndex(index);
    return true;
}

void TComboBox::setItems(std::vector<std::string> items) {
    if (!update(items_, std::move(items))) return;
    changed(ControlProperty::Items);
    if (itemIndex_ >= static_cast<int>(items_.size())) setItemIndex(-1);
}

void TComboBox::select(int index, const std::string& text) {
    // Index and text are notified separately, and no OnChange runs here, which restoreItemIndex
    // relies on.
    if (update(itemIndex_, index)) changed(ControlProperty::ItemIndex);
    if (text_ != text) {
        text_ = text;
        changed(ControlProperty::Text);
    }
}

void TComboBox::setItemIndex(int index) {
    if (index < -1 || index >= static_cast<int>(items_.size()) || index == itemIndex_) return;
    // Selecting an item shows its text; -1 keeps whatever text is there.
    select(index, index >= 0 ? items_[static_cast<size_t>(index)] : text_);
    if (OnChange) OnChange();
}

void TComboBox::restoreItemIndex(int index) {
    // A saved index no longer in the list restores as -1, and no OnChange runs.
    const int item = index >= 0 && index < static_cast<int>(items_.size()) ? index : -1;
    select(item, item >= 0 ? items_[static_cast<size_t>(item)] : text_);
}

void TComboBox::setText(const std::string& text) {
    // Free text always drops the selection to -1, even when it matches an item.
    if (text == text_ && itemIndex_ == -1) return;
    select(-1, text);
    if (OnChange) OnChange();
}

bool TComboBox::setFromText(const std::string& value) {
    int index = 0;
    if (!parseIndex(value, index) || index < -1 || index >= static_cast<int>(items_.size()))
        return false;
    setItemIndex(index);
    return true;
}

int TTabSheet::PageIndex() const {
    int index = 0;
    // Counts only tab-sheet siblings before this one, so other children of the page control don't
    // shift the index.
    for (TControl* sibling : Parent()->Children()) {
        if (sibling == this) return index;
        if (sibling->Kind() == ControlKind::TabSheet) ++index;
    }
    return -1;
}

int TPageControl::PageCount() const {
    return static_cast<int>(std::count_if(Children().begin(), Children().end(), [](TControl* c) {
        return c->Kind() == ControlKind::TabSheet;
    }));
}

TTabSheet* TPageControl::Page(int index) const {
    for (TControl* child : Children())
        if (child->Kind() == ControlKind::TabSheet && index-- == 0)
            return static_cast<TTabSheet*>(child);
    return nullptr;
}

void TPageControl::setActivePageIndex(int index) {
    if (index < 0 || index >= PageCount() || index == activeIndex_) return;
    activeIndex_ = index;
    // Observers hear first, then OnChange runs, then the new page's OnEnter.
    changed(ControlProperty::ActivePage);
    if (OnChange) OnChange();
    if (TTabSheet* page = Page(index); page && page->OnEnter) page->OnEnter();
}

bool TPageControl::setFromText(const std::string& pageName) {
    // The first page with that name wins; false when none has it.
    for (int i = 0; i < PageCount(); ++i)
        if (Page(i)->Name() == pageName) {
            setActivePageIndex(i);
            return true;
        }
    return false;
}

void TMemo::removeLastLine() {
    if (lines_.empty()) return;
    lines_.pop_back();
    changed(ControlProperty::LastLineRemoved);
}

void TMemo::removeFirstLines(size_t count) {
    // Asking for more lines than there are removes them all.
    count = std::min(count, lines_.size());
    if (count == 0) return;
    lines_.erase(lines_.begin(), lines_.begin() + static_cast<std::ptrdiff_t>(count));
    changed(ControlProperty::FirstLinesRemoved);
}

void TMemo::clear() {
    if (lines_.empty()) return;
    lines_.clear();
    changed(ControlProperty::LinesCleared);
}

void TEdit::setText(std::string text) {
    if (update(text_, std::move(text))) changed(ControlProperty::Text);
}

void TEdit::setReadOnly(bool on) {
    if (update(readOnly_, on)) changed(ControlProperty::ReadOnly);
}

void TListBox::setItems(std::vector<std::string> items) {
    if (!update(items_, std::move(items))) return;
    changed(ControlProperty::Items);
    if (itemIndex_ >= static_cast<int>(items_.size())) setItemIndex(-1);
}

void TListBox::setItemIndex(int index) {
    if (index < -1 || index >= static_cast<int>(items_.size())) return;
    if (update(itemIndex_, index)) changed(ControlProperty::ItemIndex);
}

void TListBox::Click(int index) {
    if (!Enabled()) return;
    setItemIndex(index);
    // OnClick runs even when the index was refused or unchanged.
    if (OnClick) OnClick();
}

void TStatusBar::setSimpleText(std::string text) {
    if (update(simpleText_, std::move(text))) changed(ControlProperty::SimpleText);
}

// Built disabled, so no loop timer exists until setEnabled(true).
TTimer::TTimer(std::string name, TControl* parent, EventLoop& loop, int interval)
    : TControl(std::move(name), parent, false), loop_(loop), interval_(interval) {}

// No notification here: the form may be going with its observers.
TTimer::~TTimer() {
    if (timerId_) loop_.stopTimer(timerId_);
}

void TTimer::enabledChanged() {
    if (Enabled()) {
        // Reached only through setEnabled on a real change, so a running timer is never started
        // twice. The callback reads OnTimer on every tick, so a handler set later is used.
        timerId_ = loop_.startTimer(interval_, [this] {
            if (OnTimer) OnTimer();
        });
    } else {
        loop_.stopTimer(timerId_);
        timerId_ = 0;
    }
}

} // namespace qorva
