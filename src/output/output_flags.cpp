/*
 * Builds the output-flag check boxes of the form's pages from a table, together with their group
 * boxes, caption labels and ALLE/NICHTS buttons, and answers which flags are set. The constructor
 * builds the boxes first, then the buttons, then the click reactions; group boxes are made on
 * first use by either the box pass or the button pass. Each box is stored in boxes_ under its flag
 * number, next to a throughAusgabe_ flag that ausgabe combines with the box's check state.
 * Clicking a few boxes checks or unchecks and enables or disables the boxes that depend on them.
 */
#include "output/output_flags.h"

#include "platform/controls.h"

#include <vector>

namespace qorva {

namespace {

// number is both the index into boxes_ and the N of the CheckBoxN control name; page and group are
// what containerFor looks up.
struct FlagBox {
    int number;
    const char* page;
    const char* group; // nullptr: the box sits on the page itself
    const char* caption;
    // When false, ausgabe reports the flag as off even while its box is checked; only checked sees
    // the state of such a box.
    bool throughAusgabe;
};

// Flag n is CheckBox<n>; every box is checked when the window is built.
constexpr FlagBox kFlagBoxes[] = {
    {1, "Blatt1", "REFLEXION", "FLÄCHENDECKUNGSGRAD", true},
    {2, "Blatt1", "REFLEXION", "PUNKTGRÖSSE", true},
    {3, "Blatt1", "REFLEXION", "NEG. FLÄCHENDECKUNGSGRAD", true},
    {4, "Blatt1", "REFLEXION", "NEG. PUNKTGRÖSSE", true},
    {5, "Blatt1", "REFLEXION", "RELATIVE DICHTE", true},
    {6, "Blatt1", "REFLEXION", "ABSOLUTE DICHTE", true},
    {7, "Blatt1", "TRANSMISSION", "RASTERMESSUNG", true},
    {8, "Blatt1", "TRANSMISSION", "SOFT RASTERMESSUNG", true},
    {9, "Blatt1", "TRANSMISSION", "NEG. RASTERMESSUNG", true},
    {10, "Blatt1", "TRANSMISSION", "NEG SOFT RASTERMESSUNG", true},
    {11, "Blatt1", "TRANSMISSION", "DICHTEMESSUNG", true},
    {12, "Blatt2", "AUSZUGEBENDE MESSFUNKTIONEN", "TONWERT", true},
    {13, "Blatt2", "AUSZUGEBENDE MESSFUNKTIONEN", "TONERTZUNAHME", true},
    {14, "Blatt2", "AUSZUGEBENDE MESSFUNKTIONEN", "RELATIVER DRUCKKONTRAST", true},
    {15, "Blatt2", "AUSZUGEBENDE MESSFUNKTIONEN", "DICHTE", true},
    {16, "Blatt2", "AUSZUGEBENDE MESSFUNKTIONEN", "ABSOLUTE DICHTE", true},
    {17, "Blatt2", "AUSZUGEBENDE MESSFUNKTIONEN", "HUE ERROR", true},
    {18, "Blatt2", "AUSZUGEBENDE MESSFUNKTIONEN", "GRAUNESS", true},
    {19, "Blatt2", "FARBAUSGABE", "SCHWARZ", true},
    {20, "Blatt2", "FARBAUSGABE", "CYAN", true},
    {21, "Blatt2", "FARBAUSGABE", "MAGENTA", true},
    {22, "Blatt2", "FARBAUSGABE", "GELB", true},
    {23, "Blatt3", "FARBAUSGABE", "SCHWARZ", true},
    {24, "Blatt3", "FARBAUSGABE", "CYAN", true},
    {25, "Blatt3", "FARBAUSGABE", "MAGENTA", true},
    {26, "Blatt3", "FARBAUSGABE", "GELB", true},
    {27, "Blatt3", "FARBAUSGABE", "ORANGE", true},
    {28, "Blatt3", "FARBAUSGABE", "GRÜN", true},
    {29, "Blatt3", "FARBAUSGABE", "BLAU", true},
    {30, "Blatt3", "AUSZUGEBENDE MESSFUNKTIONEN", "TONWERT", true},
    {31, "Blatt3", "AUSZUGEBENDE MESSFUNKTIONEN", "TONERTZUNAHME", true},
    {32, "Blatt3", "AUSZUGEBENDE MESSFUNKTIONEN", "PERLFAKTOR", true},
    {33, "Blatt3", "AUSZUGEBENDE MESSFUNKTIONEN", "DICHTE", true},
    {34, "Blatt3", "AUSZUGEBENDE MESSFUNKTIONEN", "TRAPPING", true},
    {35, "Blatt3", "AUSZUGEBENDE MESSFUNKTIONEN", "HUE ERROR", true},
    {36, "Blatt3", "AUSZUGEBENDE MESSFUNKTIONEN", "GRAUNESS", true},
    {37, "Blatt3", "AUSZUGEBENDE MESSFUNKTIONEN", "RELATIVER DRUCKKONTRAST", true},
    {38, "Blatt3", "AUSZUGEBENDE MESSFUNKTIONEN", "TONWERTBALANCE", true},
    {39, "Blatt3", "AUSZUGEBENDE MESSFUNKTIONEN", "FARBANALYSE", true},
    {40, "Blatt3", "AUSZUGEBENDE MESSFUNKTIONEN", "L-a-b WERTE", true},
    {41, "Blatt3", "AUSZUGEBENDE MESSFUNKTIONEN", "L-C-h WERTE", true},
    {42, "Blatt3", "AUSZUGEBENDE MESSFUNKTIONEN", "Y-x-y WERTE", true},
    {43, "Blatt3", "AUSZUGEBENDE MESSFUNKTIONEN", "REFERENZWERT", true},
    {44, "Blatt3", "AUSZUGEBENDE MESSFUNKTIONEN", "DELTAWERTE", true},
    {45, "Blatt1", nullptr, "WERTE BEI ", true},
    {46, "Blatt2", nullptr, "WERTE BEI", true},
    {47, "Blatt4", "AUSGABE", "SERIENNUMMER", true},
    {48, "Blatt1", nullptr, "KENNZEICNUNG", true},
    {49, "Blatt2", nullptr, "KENNZEICNUNG", true},
    {50, "Blatt3", nullptr, "KENNZEICHNUNG AUSGEBEN", true},
    {51, "Blatt2", "AUSZUGEBENDE MESSFUNKTIONEN", "TRAPPING", true},
    {52, "Blatt2", "AUSZUGEBENDE MESSFUNKTIONEN", "PERLFAKTOR", true},
    {53, "Blatt3", "AUSZUGEBENDE MESSFUNKTIONEN", "REFERENZWERT", true},
    {54, "Blatt2", "AUSZUGEBENDE MESSFUNKTIONEN", "REFERENZWERT", true},
    {55, "Blatt4", "AUSGABE", "REFERENZWERTE", true},
    {56, "Blatt4", "AUSGABE", "KENNZEICHNUNG", true},
    {57, "Blatt5", "AUSZUGEBENDE MESSFUNKTIONEN", "Balance Differenz (PFI)", false},
    {58, "Blatt5", "AUSZUGEBENDE MESSFUNKTIONEN", "Balance", false},
    {59, "Blatt5", "QX Output Setting = ALL", "CMYKRGB", false},
    {60, "Blatt5", "QX Output Setting = ALL", "Lab", false},
    {62, "Blatt5", "AUSZUGEBENDE MESSFUNKTIONEN", "Tonwert", false},
    {63, "Blatt5", "AUSZUGEBENDE MESSFUNKTIONEN", "Tonwertzuwachs", false},
    {65, "Blatt5", "AUSZUGEBENDE MESSFUNKTIONEN", "Dichte", false},
    {67, "Blatt5", "AUSZUGEBENDE MESSFUNKTIONEN", "Dichte Differenz (PFI)", false},
    {68, "Blatt5", "AUSZUGEBENDE MESSFUNKTIONEN", "Tonwertzuwachs (PFI)", false},
    {69, "Blatt5", "AUSZUGEBENDE MESSFUNKTIONEN", "Trapping", false},
    {70, "LUMAPage", nullptr, "Werte bei", false},
    {71, "Blatt5", "AUSZUGEBENDE MESSFUNKTIONEN", "Referenzwert", false},
    {72, "Blatt5", nullptr, "Werte bei", false},
    {73, "Blatt5", nullptr, "Kennzeichnung", false},
    {74, "LUMAPage", nullptr, "Kennzeichnung", false},
    {75, "VARNIKPage", nullptr, "Werte bei", false},
    {76, "VARNIKPage", nullptr, "Kennzeichnung", false},
    {80, "Blatt5", "FARBAUSGABE", "SCHWARZ", true},
    {81, "Blatt5", "FARBAUSGABE", "CYAN", true},
    {82, "Blatt5", "FARBAUSGABE", "MAGENTA", true},
    {83, "Blatt5", "FARBAUSGABE", "GELB", true},
    {84, "Blatt5", "FARBAUSGABE", "ROT", true},
    {85, "Blatt5", "FARBAUSGABE", "GRÜN", true},
    {86, "Blatt5", "FARBAUSGABE", "BLAU", true},
    {90, "VARNIKPage", "FARBAUSGABE", "SCHWARZ", true},
    {91, "VARNIKPage", "FARBAUSGABE", "CYAN", true},
    {92, "VARNIKPage", "FARBAUSGABE", "MAGENTA", true},
    {93, "VARNIKPage", "FARBAUSGABE", "GELB", true},
    {94, "VARNIKPage", "FARBAUSGABE", "delta E2000", true},
    {100, "LUMAPage", "FARBAUSGABE", "X", true},
    {101, "LUMAPage", "FARBAUSGABE", "Y", true},
    {102, "LUMAPage", "FARBAUSGABE", "Z", true},
};

// Flag 95 has no box of its own and reports the box of flag 93.
constexpr int kFlagReadingAnotherBox = 95, kBoxOfFlag95 = 93;

// Ties a page and a group caption to the name and hint of the group box made for them; both must
// match because one caption, such as FARBAUSGABE, appears on Blatt2, Blatt3, Blatt5, LUMAPage and
// VARNIKPage.
struct GroupName {
    const char* page;
    const char* caption;
    const char* name;
    const char* hint;
};

// A page and caption pair from the flag or button tables that has no entry here puts its control
// straight onto the page.
constexpr GroupName kGroups[] = {
    {"Blatt1", "REFLEXION", "GroupBox1", "Auswahl der auszugebenden Messfunktion"},
    {"Blatt1", "TRANSMISSION", "GroupBox2", "Auswahl der auszugebenden Messfunktion"},
    {"Blatt2", "AUSZUGEBENDE MESSFUNKTIONEN", "GroupBox3",
     "Auswahl der auszugebenden Messfunktion"},
    {"Blatt2", "FARBAUSGABE", "GroupBox4", "Auszugebende Farben"},
    {"Blatt3", "FARBAUSGABE", "GroupBox5", "Auszugebende Farben"},
    {"Blatt3", "AUSZUGEBENDE MESSFUNKTIONEN", "GroupBox6",
     "Auswahl der auszugebenden Messfunktion"},
    {"Blatt5", "QX Output Setting = ALL", "GroupBox7", ""},
    {"Blatt4", "AUSGABE", "GroupBox8", ""},
    {"Blatt5", "FARBAUSGABE", "GroupBox9", ""},
    {"Blatt5", "AUSZUGEBENDE MESSFUNKTIONEN", "GroupBox10", ""},
    {"LUMAPage", "FARBAUSGABE", "GroupBox11", ""},
    {"VARNIKPage", "FARBAUSGABE", "GroupBox12", ""},
};

// Labels under a box that carry the rest of its caption ("WERTE BEI" / "NULLUNG" /
// "MIT AUSGEBEN"); the interface language rewrites them with the box.
struct CaptionLine {
    // box is the flag number whose parent receives the label; the labels are added right after
    // that box, in this table's order.
    int box;
    const char* name;
    const char* caption;
};

constexpr CaptionLine kCaptionLines[] = {
    {45, "Label3", "NULLUNG"},       {45, "Label4", "MIT AUSGEBEN"},
    {46, "Label1", "NULLUNG"},       {46, "Label6", "MIT AUSGEBEN"},
    {48, "Label10", "MIT AUSGEBEN"}, {49, "Label9", "MIT AUSGEBEN"},
    {70, "Label15", "Nullung"},      {70, "Label16", "mit ausgeben"},
    {72, "Label11", "Nullung"},      {72, "Label7", "mit ausgeben"},
    {73, "Label8", "mit ausgeben"},  {74, "Label17", "mit ausgeben"},
    {75, "Label12", "Nullung"},      {75, "Label13", "mit ausgeben"},
    {76, "Label14", "mit ausgeben"},
};

// The hint of the marking boxes 48, 49, 50, 73, 74 and 76, set once all boxes exist.
constexpr const char* kMarkingHint = "Ausgabe der Meßwertkennzeichnung in einer Extraspalte";
constexpr const char* kAllHint = "Alle auswählen";
constexpr const char* kNoneHint = "Nichts auswählen";

struct FlagButton {
    const char* name;
    const char* caption;
    const char* page;
    const char* group;
    bool all; // true: an "ALLE" button, false: a "NICHTS" button
    // With throughAlle the numbers are read in pairs: {12, 18, 51, 52, 54, 54} sets 12 to 18, 51
    // and 52, then 54 alone; a trailing odd number is never read.
    std::vector<int> rangesOrBoxes;
    // Single boxes are set directly; the flags above 56 must go this way because alle leaves them
    // alone.
    bool throughAlle; // ranges (first, last, first, last...) through alle, or single boxes
};

// Button12 has no group, so it sits on Blatt1 itself, and its range 1 to 11 covers both the
// REFLEXION and TRANSMISSION boxes.
const FlagButton kButtons[] = {
    {"Button5", "ALLE", "Blatt1", "REFLEXION", true, {1, 6}, true},
    {"Button7", "ALLE", "Blatt1", "TRANSMISSION", true, {7, 11}, true},
    {"Button12", "NICHTS", "Blatt1", nullptr, false, {1, 11}, true},
    {"Button8", "ALLE", "Blatt2", "FARBAUSGABE", true, {19, 22}, true},
    {"Button13", "NICHTS", "Blatt2", "FARBAUSGABE", false, {19, 22}, true},
    {"Button9",
     "ALLE",
     "Blatt2",
     "AUSZUGEBENDE MESSFUNKTIONEN",
     true,
     {12, 18, 51, 52, 54, 54},
     true},
    {"Button6",
     "NICHTS",
     "Blatt2",
     "AUSZUGEBENDE MESSFUNKTIONEN",
     false,
     {12, 18, 51, 52, 54, 54},
     true},
    {"Button10", "ALLE", "Blatt3", "FARBAUSGABE", true, {23, 29}, true},
    {"Button14", "NICHTS", "Blatt3", "FARBAUSGABE", false, {23, 29}, true},
    {"Button11", "ALLE", "Blatt3", "AUSZUGEBENDE MESSFUNKTIONEN", true, {30, 39, 53, 53}, true},
    {"Button15", "NICHTS", "Blatt3", "AUSZUGEBENDE MESSFUNKTIONEN", false, {30, 39, 53, 53}, true},
    {"Button42",
     "Alle",
     "Blatt5",
     "AUSZUGEBENDE MESSFUNKTIONEN",
     true,
     {57, 58, 62, 63, 65, 67, 68, 69, 71, 59, 60},
     false},
    {"Button43",
     "Nichts",
     "Blatt5",
     "AUSZUGEBENDE MESSFUNKTIONEN",
     false,
     {57, 58, 62, 63, 65, 67, 68, 69, 71, 59, 60},
     false},
    {"Button1", "ALLE", "Blatt5", "FARBAUSGABE", true, {80, 81, 82, 83, 84, 85, 86}, false},
    {"Button2", "NICHTS", "Blatt5", "FARBAUSGABE", false, {80, 81, 82, 83, 84, 85, 86}, false},
    {"Button16", "ALLE", "VARNIKPage", "FARBAUSGABE", true, {90, 91, 92, 93, 94}, false},
    {"Button17", "NICHTS", "VARNIKPage", "FARBAUSGABE", false, {90, 91, 92, 93, 94}, false},
    {"Button18", "ALLE", "LUMAPage", "FARBAUSGABE", true, {100, 101, 102}, false},
    {"Button19", "NICHTS", "LUMAPage", "FARBAUSGABE", false, {100, 101, 102}, false},
};

} // namespace

OutputFlags::OutputFlags(TForm& form) : form_(form) {
    buildBoxes();
    buildButtons();
    // The reactions index boxes_ and autoChkbx_ directly, so they can only be wired once
    // buildBoxes has filled them.
    wireReactions();
}

// The group box of a page with the given caption, made when it is first needed, so the
// tree holds pages, then groups and boxes in the order of the flag table.
static TControl& containerFor(TForm& form, const char* pageName, const char* groupCaption) {
    TControl* page = form.find(pageName);
    // A control without a group goes straight onto the page.
    if (!groupCaption) return *page;
    for (const auto& group : kGroups) {
        // Page and caption must both match: Blatt3 with FARBAUSGABE gives GroupBox5, not Blatt2's
        // GroupBox4.
        if (std::string(group.page) != pageName || std::string(group.caption) != groupCaption)
            continue;
        // Later controls of the same group find the box by its name, so each group box is made
        // only once.
        if (TControl* made = form.find(group.name)) return *made;
        // The first control of a group creates it as the page's next child, so groups appear in
        // the order in which their first box or button comes in the tables.
        auto& box = form.add<TGroupBox>(group.name, page);
        box.setCaption(group.caption);
        box.setHint(group.hint);
        return box;
    }
    // No entry for the pair in kGroups: the control falls back to the page.
    return *page;
}

// A label that carries on the caption of the check box above it: its text lines up with
// the box's caption.
static void captionLine(TLabel& label, const char* caption) {
    label.setCaption(caption);
    label.Layout.indent = 1;
}

void OutputFlags::buildBoxes() {
    for (const auto& flag : kFlagBoxes) {
        // Boxes are made in table order, so in Blatt2's measuring-functions group 51, 52 and 54
        // come after 18, and after the boxes of the other groups listed before them.
        auto& box = form_.add<TCheckBox>("CheckBox" + std::to_string(flag.number),
                                         &containerFor(form_, flag.page, flag.group));
        box.setCaption(flag.caption);
        // Every box starts checked, so every flag reads as set until the user clears it.
        box.setChecked(true);
        // Numbers are indices, not positions, so the table may skip numbers such as 61 or 64.
        boxes_[static_cast<size_t>(flag.number)] = &box;
        throughAusgabe_[static_cast<size_t>(flag.number)] = flag.throughAusgabe;
        // Caption labels join the box's own parent right after the box, so in the tree they sit
        // directly below it.
        for (const auto& line : kCaptionLines)
            if (line.box == flag.number)
                captionLine(form_.add<TLabel>(line.name, box.Parent()), line.caption);
        // AutoChkbx lands in Blatt2's FARBAUSGABE group, right after GELB, the last box of that
        // group.
        if (flag.number == 22) {
            autoChkbx_ = &form_.add<TCheckBox>("AutoChkbx", box.Parent());
            autoChkbx_->setCaption("AUTO");
        }
    }
    for (int n : {48, 49, 50, 73, 74, 76}) boxes_[static_cast<size_t>(n)]->setHint(kMarkingHint);
}

void OutputFlags::buildButtons() {
    for (const auto& spec : kButtons) {
        // Buttons are made after all boxes, so in each group they come after its boxes and caption
        // lines.
        auto& button = form_.add<TButton>(spec.name, &containerFor(form_, spec.page, spec.group));
        button.setCaption(spec.caption);
        button.setHint(spec.all ? kAllHint : kNoneHint);
        const std::vector<int>& numbers = spec.rangesOrBoxes;
        // numbers and t are captured by value, so each lambda keeps its own list and direction.
        const bool t = spec.all;
        if (spec.throughAlle) {
            button.OnClick = [this, numbers, t] {
                // k + 1 < size stops at the last complete pair.
                for (size_t k = 0; k + 1 < numbers.size(); k += 2)
                    alle(numbers[k], numbers[k + 1], t);
            };
        } else {
            button.OnClick = [this, numbers, t] {
                // Set directly, with no clipping to the range 1 to 56.
                for (int n : numbers) boxes_[static_cast<size_t>(n)]->setChecked(t);
            };
        }
    }
}

void OutputFlags::wireReactions() {
    // A click on box 13 or on box 63 re-evaluates flag 13 and its reference box 54.
    boxes_[13]->OnClick = [this] { dotGainReaction(13, 54); };
    boxes_[63]->OnClick = [this] { dotGainReaction(13, 54); };
    boxes_[31]->OnClick = [this] { dotGainReaction(31, 53); };
    boxes_[39]->OnClick = [this] { colorimetryReaction(); };
    // Checking AUTO also checks box 49; unchecking AUTO leaves 49 as it is.
    autoChkbx_->OnClick = [this] {
        if (autoChkbx_->Checked()) boxes_[49]->setChecked(true);
    };
}

// The reference box follows its flag: with the flag on it ends enabled and checked, with the flag
// off it ends unchecked and disabled. Enabling comes before checking and unchecking before
// disabling, so the box is never left checked while disabled.
void OutputFlags::dotGainReaction(int flag, int referenceBox) {
    TCheckBox& reference = *boxes_[static_cast<size_t>(referenceBox)];
    if (ausgabe(flag)) {
        reference.setEnabled(true);
        // alle with equal bounds sets just that one box; 53 and 54 both lie inside alle's range of
        // 1 to 56.
        alle(referenceBox, referenceBox, true);
    } else {
        alle(referenceBox, referenceBox, false);
        reference.setEnabled(false);
    }
}

// Reads box 39's check state directly, not through ausgabe. Checked, it enables and then checks 40
// to 44; unchecked, it unchecks and then disables them.
void OutputFlags::colorimetryReaction() {
    const bool on = boxes_[39]->Checked();
    if (on) {
        for (int n = 40; n <= 44; ++n) boxes_[static_cast<size_t>(n)]->setEnabled(true);
        alle(40, 44, true);
    } else {
        alle(40, 44, false);
        for (int n = 40; n <= 44; ++n) boxes_[static_cast<size_t>(n)]->setEnabled(false);
    }
}

TCheckBox* OutputFlags::box(int n) const {
    // A number out of range gives nullptr instead of reading past boxes_.
    if (n < 0 || n > kHighestFlag) return nullptr;
    return boxes_[static_cast<size_t>(n)];
}

bool OutputFlags::checked(int n) const {
    const TCheckBox* b = box(n);
    // A number out of range, or one whose box is nullptr, reads as unchecked.
    return b && b->Checked();
}

bool OutputFlags::ausgabe(int a) const {
    // Flag 95 reads box 93 and skips throughAusgabe_. For any other flag, checked is tested first:
    // an out-of-range number is false there, and && stops before throughAusgabe_ is indexed.
    // Example: with box 62 checked, checked(62) is true but ausgabe(62) is false.
    if (a == kFlagReadingAnotherBox) return checked(kBoxOfFlag95);
    return checked(a) && throughAusgabe_[static_cast<size_t>(a)];
}

bool OutputFlags::ausgabe2(int a, int b) const {
    return ausgabe(a) && ausgabe(b);
}

bool OutputFlags::ausgabe3(int a, int b, int c) const {
    // True only when all three flags are on; they are evaluated left to right with short-circuit.
    return ausgabe(a) && ausgabe2(b, c);
}

void OutputFlags::alle(int a, int b, bool t) {
    // The range is inclusive and clipped to flags 1 to 56, and a > b sets nothing: alle(50, 60,
    // false) clears only 50 to 56.
    for (int n = a; n <= b; ++n)
        if (n >= 1 && n <= 56) boxes_[static_cast<size_t>(n)]->setChecked(t);
}

} // namespace qorva
