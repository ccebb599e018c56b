#pragma once
// Windows as trees of named controls. Behaviour reads the controls' state when it needs
// it and reacts to their events; an event runs only when a state really changes,
// whether the user or the program changed it. The tree records containment and order,
// and each control its kind, its layout hints and (a button) whether it is the default
// and (an image) its picture: all a view needs to draw the window, so that every view
// draws it alike and none decides anything by a control's name. Every state changes
// through a setter, and the form tells its observers (a view) which control changed what.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/event_loop.h"

namespace qorva {

class TControl;
class TForm;

// What a control is. A view makes one kind of widget per kind and switches on it once;
// the kinds mirror the control classes below.
enum class ControlKind {
    Form,
    GroupBox,
    Label,
    Image,
    Button,
    MainMenu,
    MenuItem,
    CheckBox,
    RadioButton,
    RadioGroup,
    ComboBox,
    TabSheet,
    PageControl,
    Memo,
    Edit,
    ListBox,
    StatusBar,
    Timer,
};

// The class name of a kind ("TCheckBox"), as messages name it.
const char* KindName(ControlKind kind);

// How a container places a child among its siblings. A container lays its children out
// top to bottom in lines (see ArrangeChildren); each kind has its usual placement
// (DefaultPlacement), which the builder of a window may change.
enum class Placement {
    None,      // not laid out among its siblings: a timer, a menu, a page of a page control
    Line,      // a line of its own, as tall as it needs
    Fill,      // a line of its own that takes the height left over
    BlockRow,  // side by side with neighbouring BlockRow controls, their tops aligned
    ButtonRow, // side by side with neighbouring ButtonRow controls, their tops aligned
};

Placement DefaultPlacement(ControlKind kind);

// The pictures QORVA shows; each view draws or loads each of them in its own way.
enum class PictureId {
    None,
    ProgramIcon,             // the program's icon, 48 pixels square
    InstrumentOnSheet,       // an instrument on a printed sheet (the Info dialog)
    FourColourOrderExample,  // a row of four typed cells (the four-colour order dialog)
    SevenColourOrderExample, // a row of seven typed cells (the seven-colour order dialog)
    Banner,                  // the main window's top row: a gradient, the logo at its right
};

// What a view needs beyond the kind to place and draw a control the same way on every
// system; set when the window is built.
struct LayoutHints {
    // The placement among the siblings; unset: DefaultPlacement of the kind.
    std::optional<Placement> placement;
    // Steps to the right, each the width of a check box's box and its gap: a label of
    // indent 1 lines its text up with the caption of a check box above it.
    int indent = 0;
    // One of the window's main actions, drawn larger and bolder than the other buttons.
    bool large = false;
};

// What changed on a control; the observer reads the new state from the control.
enum class ControlProperty {
    Caption,
    Hint,
    Enabled,
    Visible,
    Checked,
    Items,
    ItemIndex,
    Text,
    ReadOnly,
    SimpleText,
    ActivePage,
    ItemNotes,
    // A memo's lines, told one line at a time so that a long monitor is never copied.
    LineAppended,
    LastLineChanged,
    LastLineRemoved,
    FirstLinesRemoved,
    LinesCleared,
};

// Told of every real change of a state on a form's controls, after the change and before
// the control's event runs. Observers stay separate from the events, which belong to the
// behaviour.
class FormObserver {
  public:
    virtual void controlChanged(const TControl& control, ControlProperty property) = 0;

  protected:
    ~FormObserver() = default;
};

class TControl {
  public:
    using Event = std::function<void()>;

    TControl(std::string name, TControl* parent);
    virtual ~TControl() = default;
    TControl(const TControl&) = delete;
    TControl& operator=(const TControl&) = delete;

    const std::string& Name() const { return name_; }
    TControl* Parent() const { return parent_; }
    const std::vector<TControl*>& Children() const { return children_; }
    // The form whose observers hear of this control's changes; none for a lone control.
    TForm* Form() const { return form_; }
    virtual ControlKind Kind() const = 0;
    // How this control is placed in its container (see LayoutHints).
    LayoutHints Layout;
    Placement placement() const { return Layout.placement.value_or(DefaultPlacement(Kind())); }

    const std::string& Caption() const { return caption_; }
    void setCaption(std::string caption);
    const std::string& Hint() const { return hint_; }
    void setHint(std::string hint);
    bool Enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool Visible() const { return visible_; }
    void setVisible(bool on);

    // Sets the control's value from text as a user would (see each kind); false when
    // the text is not a value this control takes.
    virtual bool setFromText(const std::string& /*value*/) { return false; }

  protected:
    // For kinds that start disabled.
    TControl(std::string name, TControl* parent, bool enabled);
    // Tells the form's observers that property changed on this control.
    void changed(ControlProperty property) const;

  private:
    friend class TForm;
    // What a kind does beyond showing the new state when it is enabled or disabled.
    virtual void enabledChanged() {}

    std::string name_;
    TControl* parent_;
    TForm* form_;
    std::vector<TControl*> children_;
    std::string caption_, hint_;
    bool enabled_;
    bool visible_ = true;
};

class TForm : public TControl {
  public:
    explicit TForm(std::string name);
    ControlKind Kind() const override { return ControlKind::Form; }
    // The size a window opens with, in pixels at 96 dots per inch; 0 by 0: as large as its
    // contents need. Fixed when the window is built.
    int InitialWidth = 0;
    int InitialHeight = 0;

    template <class T, class... Args>
    T& add(const std::string& name, TControl* parent, Args&&... args) {
        auto control =
            std::make_unique<T>(name, parent ? parent : this, std::forward<Args>(args)...);
        T& ref = *control;
        byName_.emplace(name, &ref); // the first control of a name is the one found
        owned_.push_back(std::move(control));
        return ref;
    }
    TControl* find(const std::string& name);
    template <class T> T* find(const std::string& name) { return dynamic_cast<T*>(find(name)); }

    // An observer is told of every change on this form's controls until it unsubscribes,
    // which it may do while it is being told.
    void subscribe(FormObserver& observer);
    void unsubscribe(FormObserver& observer);

  private:
    friend class TControl;
    bool observed() const { return !observers_.empty(); }
    void notify(const TControl& control, ControlProperty property);

    std::vector<FormObserver*> observers_;
    int notifying_ = 0;
    // Names are looked up hundreds of times as a program starts.
    std::unordered_map<std::string, TControl*> byName_;
    // Declared last: the controls go first, while the observer list still exists.
    std::vector<std::unique_ptr<TControl>> owned_;
};

// Inline, as the monitor's lines change once per received record: with nobody
// observing, a change costs one test.
inline void TControl::changed(ControlProperty property) const {
    if (form_ && form_->observed()) form_->notify(*this, property);
}

class TGroupBox : public TControl {
  public:
    using TControl::TControl;
    ControlKind Kind() const override { return ControlKind::GroupBox; }
};

class TLabel : public TControl {
  public:
    using TControl::TControl;
    ControlKind Kind() const override { return ControlKind::Label; }
};

class TButton : public TControl {
  public:
    using TControl::TControl;
    ControlKind Kind() const override { return ControlKind::Button; }
    // A user's click: runs OnClick when the button is enabled and visible.
    void Click();
    Event OnClick;
    // The dialog's default button, which Return presses; fixed when the window is built.
    bool Default = false;
};

// A picture; its caption is never shown.
class TImage : public TControl {
  public:
    using TControl::TControl;
    ControlKind Kind() const override { return ControlKind::Image; }
    // Which picture; fixed when the window is built.
    PictureId Picture = PictureId::None;
};

// A main menu: its items, each of which may hold items of its own (a submenu).
class TMainMenu : public TControl {
  public:
    using TControl::TControl;
    ControlKind Kind() const override { return ControlKind::MainMenu; }
};

class TMenuItem : public TButton {
  public:
    using TButton::TButton;
    ControlKind Kind() const override { return ControlKind::MenuItem; }
};

class TCheckBox : public TControl {
  public:
    using TControl::TControl;
    ControlKind Kind() const override { return ControlKind::CheckBox; }
    bool Checked() const { return checked_; }
    void setChecked(bool value);
    bool setFromText(const std::string& value) override;
    Event OnClick;

  private:
    bool checked_ = false;
};

class TRadioButton : public TControl {
  public:
    using TControl::TControl;
    ControlKind Kind() const override { return ControlKind::RadioButton; }
    bool Checked() const { return checked_; }
    // Checking one radio button unchecks its siblings; OnClick runs when it becomes checked.
    void setChecked(bool value);
    bool setFromText(const std::string& value) override;
    Event OnClick;

  private:
    bool checked_ = false;
};

class TRadioGroup : public TControl {
  public:
    using TControl::TControl;
    ControlKind Kind() const override { return ControlKind::RadioGroup; }
    const std::vector<std::string>& Items() const { return items_; }
    // New items; a chosen item beyond them is unchosen as by setItemIndex(-1).
    void setItems(std::vector<std::string> items);
    int ItemIndex() const { return itemIndex_; }
    // -1 selects nothing; an index outside the items is ignored.
    void setItemIndex(int index);
    bool setFromText(const std::string& value) override;
    // A text shown beside each item (beside a port number: the device it opens); none
    // when empty.
    const std::vector<std::string>& ItemNotes() const { return itemNotes_; }
    void setItemNotes(std::vector<std::string> notes);
    Event OnClick;
    // How many columns the items are laid out in; fixed when the window is built.
    int Columns = 1;
    // Where item index goes in the grid of Columns columns: the items fill the first
    // column top to bottom, then the next.
    struct Cell {
        int row, column;
    };
    Cell ItemCell(int index) const;

  private:
    std::vector<std::string> items_;
    std::vector<std::string> itemNotes_;
    int itemIndex_ = -1;
};

// A drop-down list with an edit field: an item chosen, or text typed (ItemIndex -1).
class TComboBox : public TControl {
  public:
    using TControl::TControl;
    ControlKind Kind() const override { return ControlKind::ComboBox; }
    const std::vector<std::string>& Items() const { return items_; }
    // New items; a chosen item beyond them is unchosen as by setItemIndex(-1).
    void setItems(std::vector<std::string> items);
    int ItemIndex() const { return itemIndex_; }
    const std::string& Text() const { return text_; }
    // Choosing an item shows its text; OnChange runs on a real change.
    void setItemIndex(int index);
    // Selects an item the way stored settings restore it: no change event runs. An index
    // outside the items selects nothing.
    void restoreItemIndex(int index);
    // Typing into the edit field: no item is selected any more.
    void setText(const std::string& text);
    bool setFromText(const std::string& value) override;
    Event OnChange;

  private:
    // Index and text as given; tells the observers what of them changed.
    void select(int index, const std::string& text);

    std::vector<std::string> items_;
    int itemIndex_ = -1;
    std::string text_;
};

class TTabSheet : public TControl {
  public:
    using TControl::TControl;
    ControlKind Kind() const override { return ControlKind::TabSheet; }
    int PageIndex() const;
    Event OnEnter;
};

class TPageControl : public TControl {
  public:
    using TControl::TControl;
    ControlKind Kind() const override { return ControlKind::PageControl; }
    int PageCount() const;
    TTabSheet* Page(int index) const;
    int ActivePageIndex() const { return activeIndex_; }
    TTabSheet* ActivePage() const { return Page(activeIndex_); }
    // Activating a page runs OnChange and the page's OnEnter.
    void setActivePageIndex(int index);
    bool setFromText(const std::string& pageName) override;
    Event OnChange;
    // How the tabs are laid out; fixed when the window is built.
    bool TabsOnRight = false;
    // 0: one row of tabs; otherwise rows of this many tabs over the pages.
    int TabsPerRow = 0;

  private:
    int activeIndex_ = 0;
};

// Lines of text that grow at the end, as the monitor of received lines does.
class TMemo : public TControl {
  public:
    using TControl::TControl;
    ControlKind Kind() const override { return ControlKind::Memo; }
    const std::vector<std::string>& Lines() const { return lines_; }
    void appendLine(std::string line) {
        lines_.push_back(std::move(line));
        changed(ControlProperty::LineAppended);
    }
    // The last line becomes line; an empty memo gets it as its first line.
    void setLastLine(const std::string& line) {
        if (lines_.empty()) {
            appendLine(line);
        } else if (lines_.back() != line) {
            lines_.back() = line;
            changed(ControlProperty::LastLineChanged);
        }
    }
    void removeLastLine();
    // Drops the oldest count lines (all of them when there are fewer).
    void removeFirstLines(size_t count);
    void clear();

  private:
    std::vector<std::string> lines_;
};

// How a container's children are laid out, the same in every view: top to bottom in
// lines, each line one control or several side by side (neighbours of the same row
// placement). Children placed None are left out.
struct LayoutLine {
    std::vector<TControl*> controls;
    Placement placement; // of the line's controls
};
struct Arrangement {
    std::vector<LayoutLine> lines;
    // A line takes the height left over; without one the space left is at the bottom.
    bool filled = false;
};
Arrangement ArrangeChildren(const TControl& container);

// A monitor line as it is shown and saved: without the CR and LF that ended it.
inline std::string_view MonitorLine(const std::string& line) {
    std::string_view shown = line;
    while (!shown.empty() && (shown.back() == '\n' || shown.back() == '\r')) shown.remove_suffix(1);
    return shown;
}

class TEdit : public TControl {
  public:
    using TControl::TControl;
    ControlKind Kind() const override { return ControlKind::Edit; }
    const std::string& Text() const { return text_; }
    void setText(std::string text);
    bool ReadOnly() const { return readOnly_; }
    void setReadOnly(bool on);

  private:
    std::string text_;
    bool readOnly_ = false;
};

class TListBox : public TControl {
  public:
    using TControl::TControl;
    ControlKind Kind() const override { return ControlKind::ListBox; }
    const std::vector<std::string>& Items() const { return items_; }
    // New items; a selected item beyond them is unselected.
    void setItems(std::vector<std::string> items);
    int ItemIndex() const { return itemIndex_; }
    // -1 selects nothing; an index outside the items is ignored. No event runs.
    void setItemIndex(int index);
    // A user's selection by mouse or key: selects the item and runs OnClick when the
    // list is enabled.
    void Click(int index);
    Event OnClick;

  private:
    std::vector<std::string> items_;
    int itemIndex_ = -1;
};

class TStatusBar : public TControl {
  public:
    using TControl::TControl;
    ControlKind Kind() const override { return ControlKind::StatusBar; }
    const std::string& SimpleText() const { return simpleText_; }
    void setSimpleText(std::string text);

  private:
    std::string simpleText_;
};

// A window timer on the event loop; ticks while Enabled, and is built disabled.
class TTimer : public TControl {
  public:
    TTimer(std::string name, TControl* parent, EventLoop& loop, int interval);
    ~TTimer() override;
    ControlKind Kind() const override { return ControlKind::Timer; }
    int Interval() const { return interval_; }
    Event OnTimer;

  private:
    void enabledChanged() override;

    EventLoop& loop_;
    int interval_;
    EventLoop::TimerId timerId_ = 0;
};

} // namespace qorva
