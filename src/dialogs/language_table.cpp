/*
 * Holds the texts of the main window, the two colour order windows and the start options window in
 * English and German, and writes one language's texts onto the live controls. Each row names a
 * window, one or more space-separated control names, the property to set, an item index used only
 * for radio group entries, and the two texts. ApplyLanguage walks the rows in order. ControlsOf
 * turns each row's names into controls of the window that LanguageWindows::of picks, and write
 * sets the caption, the hint or one radio group entry. When rows name the same control and
 * property, the later row's text is the one left standing.
 */
#include "dialogs/language_table.h"

#include <sstream>

namespace qorva {

namespace {

// One row per pair of texts, in the order the switch writes them.
constexpr TextPair kLanguageTable[] = {
    {TextWindow::Main, "Button3", TextProperty::Hint, 0, "Start \"copy to application\" process",
     "Beginnt mit Messwerten in die Application zu schreiben"},
    {TextWindow::Main, "Button4", TextProperty::Hint, 0, "Stop \"copy to application\" process",
     "Beendet das Messwerten in die Application zu schreiben"},
    {TextWindow::Main, "BitBtn1 Exit1", TextProperty::Caption, 0, "CLOSE", "Schließen"},
    {TextWindow::Main, "Ausgabeart", TextProperty::Caption, 0, "Output Format", "Neue Messung in"},
    {TextWindow::Main, "Settings1", TextProperty::Caption, 0, "Settings", "Einstellungen"},
    {TextWindow::Main, "Help1", TextProperty::Caption, 0, "Help", "Hilfe"},
    {TextWindow::Main, "TabSheet1 Interface1", TextProperty::Caption, 0, "Interface",
     "Schnittstelle"},
    {TextWindow::Main, "TabSheet2 CopyPasteSettings1", TextProperty::Caption, 0,
     "Copy Paste Settings", "Einfügekonfiguration"},
    {TextWindow::Main, "TabSheet3 DeviceSettings1", TextProperty::Caption, 0,
     "Device Output selection", "Geräteausgabe Auswahl"},
    {TextWindow::Main, "Ausgabeart", TextProperty::Item, 0, "Rows", "Neue Zeile"},
    {TextWindow::Main, "Ausgabeart", TextProperty::Item, 1, "Columns", "Neue Spalte"},
    {TextWindow::Main, "Ausgabeart", TextProperty::Item, 2, "Rows use Tab", "Neue Z. >Tab"},
    {TextWindow::Main, "Ausgabeart", TextProperty::Item, 3, "Next Tab-Cell", "Nächstes Tab-Feld"},
    {TextWindow::Main, "Ausgabeart", TextProperty::Hint, 0,
     "output measurement data in lines, columns, lines using Tab or next Tab-cell",
     "Ausgabe des nächsten Messwertes in neue Zeile, Spalte, Zeilen mit Tabsprung oder nächstes "
     "Tab-Feld"},
    {TextWindow::Main, "Notation", TextProperty::Item, 0, "English: 1.25", "English: 1.25"},
    {TextWindow::Main, "Notation", TextProperty::Item, 1, "European: 1,25", "Deutsch: 1,25"},
    {TextWindow::Main, "Notation", TextProperty::Item, 2, "Automatic", "Automatisch"},
    {TextWindow::Main, "Notation", TextProperty::Hint, 0, "output format of broken numbers",
     "Ausgabeformat für gebrochen rationale Zahlen"},
    {TextWindow::Main, "Commport", TextProperty::Hint, 0, "select input port on your PC",
     "Mit MOLDRIX verbundener Port"},
    {TextWindow::Main, "BaudRate", TextProperty::Hint, 0, "select baud rate",
     "Baud Rate einstellen"},
    {TextWindow::Main, "Infobtn", TextProperty::Hint, 0, "info, manual & language select ",
     "Info, Handbuch & Spracheinstellung"},
    {TextWindow::Main, "Startoptioneinst", TextProperty::Caption, 0, "start opt.", "Startopt."},
    {TextWindow::Main, "Startoptioneinst", TextProperty::Hint, 0, "start options", "Startoptionen"},
    {TextWindow::Main,
     "Button5 Button7 Button8 Button9 Button10 Button11 Button42 Button1 Button16",
     TextProperty::Caption, 0, "All", "Alle"},
    {TextWindow::Main, "Button5 Button7 Button8 Button9 Button10 Button11", TextProperty::Hint, 0,
     "select all", "Alle auswählen"},
    {TextWindow::Main, "Button12 Button13 Button14 Button15 Button6 Button43 Button2 Button17",
     TextProperty::Caption, 0, "Nothing", "Nichts"},
    {TextWindow::Main, "Button12 Button13 Button14 Button15 Button6", TextProperty::Hint, 0,
     "select nothing", "Nichts auswählen"},
    {TextWindow::Main, "SWPrgst F4Prgst", TextProperty::Caption, 0, "start prg/file",
     "Prg/Filestart"},
    {TextWindow::Main, "BitBtn7 BitBtn8", TextProperty::Caption, 0, "choose prg/file",
     "Prg/File wählen"},
    {TextWindow::Main, "BitBtn7 BitBtn8", TextProperty::Hint, 0,
     "which will start by pressing \"start prg/file\"",
     "welche mit \"Prg/Filestart\" geöffnet wird"},
    {TextWindow::Main, "F7Prgst", TextProperty::Caption, 0, "open MX7000-file",
     "Öffne MX7000-file"},
    {TextWindow::Main, "BitBtn9", TextProperty::Caption, 0, "choose that file", "Wähle das file"},
    {TextWindow::Main, "BitBtn9", TextProperty::Hint, 0,
     "which will start by pressing \"open MX7000-file\"",
     "welche mit \"Öffne MX7000-file\" geöffnet wird"},
    {TextWindow::Main, "VCPrgst", TextProperty::Caption, 0, "open PLAXEN-file",
     "Öffne PLAXEN-file"},
    {TextWindow::Main, "BitBtn10", TextProperty::Caption, 0, "choose PLAXEN file",
     "Wähle PLAXEN-file"},
    {TextWindow::Main, "BitBtn10", TextProperty::Hint, 0,
     "which will start by pressing \"open PLAXEN-file\"",
     "welche mit \"Öffne PLAXEN-file\" geöffnet wird"},
    {TextWindow::Main, "BitBtn2 BitBtn3 BitBtn4", TextProperty::Caption, 0, "CONFIGURE",
     "KONFIGURIEREN"},
    {TextWindow::Main, "BitBtn2 BitBtn3 BitBtn4", TextProperty::Hint, 0, "Configure color output",
     "Farbausgabe konfigurieren"},
    {TextWindow::Main, "GroupBox4 GroupBox5 GroupBox9 GroupBox12", TextProperty::Caption, 0,
     "COLOR", "FARBAUSGABE"},
    {TextWindow::Main, "GroupBox3 GroupBox6 GroupBox10", TextProperty::Caption, 0,
     "MEASUREMENT FUNCTION", "AUSZUGEBENDE MESSFUNKTIONEN"},
    {TextWindow::Main, "GroupBox8", TextProperty::Caption, 0, "OUTPUT", "AUSGABE"},
    {TextWindow::Main, "GroupBox4 GroupBox5", TextProperty::Hint, 0, "Select output colors",
     "Auszugebende Farben"},
    {TextWindow::Main, "GroupBox1 GroupBox2 GroupBox3 GroupBox6", TextProperty::Hint, 0,
     "Select output function", "Auswahl der auszugebenden Messfunktion"},
    {TextWindow::Main, "CheckBox45 CheckBox46", TextProperty::Caption, 0, "OUTPUT", "WERTE BEI"},
    {TextWindow::Main, "Label3 Label1", TextProperty::Caption, 0, "ZEROING", "NULLUNG"},
    {TextWindow::Main, "Label4 Label6", TextProperty::Caption, 0, "", "MIT AUSGEBEN"},
    {TextWindow::Main, "CheckBox45 CheckBox46 Label3 Label4 Label1 Label6", TextProperty::Hint, 0,
     "Output of values when zeroing", "Ausgabe der Messwerte bei Nullung"},
    {TextWindow::Main, "CheckBox48 CheckBox49", TextProperty::Caption, 0, "OUTPUT",
     "KENNZEICHNUNG"},
    {TextWindow::Main, "Label10 Label9", TextProperty::Caption, 0, "MARKING", "MIT AUSGEBEN"},
    {TextWindow::Main, "CheckBox50", TextProperty::Caption, 0, "OUTPUT MARKING",
     "KENNZEICHNUNG AUSGEBEN"},
    {TextWindow::Main, "CheckBox48 CheckBox49 CheckBox50 Label9 Label10", TextProperty::Hint, 0,
     "Output of markings", "Ausgabe der Messwertkennzeichnung in einer Extraspalte"},
    {TextWindow::Main, "CheckBox1", TextProperty::Caption, 0, "DOT", "FLÄCHENDECKUNGSGRAD"},
    {TextWindow::Main, "CheckBox3", TextProperty::Caption, 0, "NEGATIVE DOT",
     "NEG. FLÄCHENDECKUNGSGRAD"},
    {TextWindow::Main, "CheckBox2", TextProperty::Caption, 0, "DOT SIZE", "PUNKTGRÖSSE"},
    {TextWindow::Main, "CheckBox4", TextProperty::Caption, 0, "NEGATIVE DOT SIZE",
     "NEG. PUNKTGRÖSSE"},
    {TextWindow::Main, "CheckBox5", TextProperty::Caption, 0, "RELATIVE DENSITY",
     "RELATIVE DICHTE"},
    {TextWindow::Main, "CheckBox6", TextProperty::Caption, 0, "ABSOLUTE DENSITY",
     "ABSOLUTE DICHTE"},
    {TextWindow::Main, "CheckBox7", TextProperty::Caption, 0, "DOT", "RASTERMESSUNG"},
    {TextWindow::Main, "CheckBox9", TextProperty::Caption, 0, "NEGATIVE DOT", "NEG. RASTERMESSUNG"},
    {TextWindow::Main, "CheckBox8", TextProperty::Caption, 0, "SOFT DOT", "SOFT RASTERMESSUNG"},
    {TextWindow::Main, "CheckBox10", TextProperty::Caption, 0, "NEGATIVE SOFT DOT",
     "NEG. SOFT RASTERMESSUNG"},
    {TextWindow::Main, "CheckBox11", TextProperty::Caption, 0, "DENSITY", "DICHTEMESSUNG"},
    {TextWindow::Main, "CheckBox19 CheckBox80 CheckBox90", TextProperty::Caption, 0, "BLACK",
     "SCHWARZ"},
    {TextWindow::Main, "CheckBox22 CheckBox83 CheckBox93", TextProperty::Caption, 0, "YELLOW",
     "GELB"},
    {TextWindow::Main, "CheckBox84", TextProperty::Caption, 0, "RED", "ROT"},
    {TextWindow::Main, "CheckBox85", TextProperty::Caption, 0, "GREEN", "GRÜN"},
    {TextWindow::Main, "CheckBox86", TextProperty::Caption, 0, "BLUE", "BLAU"},
    {TextWindow::Main, "CheckBox12 CheckBox30", TextProperty::Caption, 0, "DOT VALUE", "TONWERT"},
    {TextWindow::Main, "CheckBox13 CheckBox31", TextProperty::Caption, 0, "DOT GAIN",
     "TONWERTZUNAHME"},
    {TextWindow::Main, "CheckBox54 CheckBox53", TextProperty::Caption, 0, "REFERENCE",
     "REFERENZWERT"},
    {TextWindow::Main, "CheckBox14 CheckBox37", TextProperty::Caption, 0, "RELATIVE PRINT CONTRAST",
     "RELATIVER DRUCKKONTRAST"},
    {TextWindow::Main, "CheckBox18 CheckBox36", TextProperty::Caption, 0, "GRAYNESS", "GRAUNESS"},
    {TextWindow::Main, "CheckBox52 CheckBox32", TextProperty::Caption, 0, "PERLFACTOR",
     "PERLFAKTOR"},
    {TextWindow::Main, "CheckBox16", TextProperty::Caption, 0, "ABSOLUTE DENSITY",
     "ABSOLUTE DICHTE"},
    {TextWindow::Main, "CheckBox15 CheckBox33", TextProperty::Caption, 0, "DENSITY", "DICHTE"},
    {TextWindow::Main, "CheckBox23", TextProperty::Caption, 0, "BLACK", "SCHWARZ"},
    {TextWindow::Main, "CheckBox26", TextProperty::Caption, 0, "YELLOW", "GELB"},
    {TextWindow::Main, "CheckBox28", TextProperty::Caption, 0, "GREEN", "GRÜN"},
    {TextWindow::Main, "CheckBox29", TextProperty::Caption, 0, "BLUE", "BLAU"},
    {TextWindow::Main, "CheckBox38", TextProperty::Caption, 0, "DOT BALANCE", "TONWERTBALANCE"},
    {TextWindow::Main, "CheckBox39", TextProperty::Caption, 0, "COLORIMETRY", "FARBANALYSE"},
    {TextWindow::Main, "CheckBox40", TextProperty::Caption, 0, "L-a-b  VALUES", "L-a-b  WERTE"},
    {TextWindow::Main, "CheckBox41", TextProperty::Caption, 0, "L-C-h  VALUES", "L-C-h  WERTE"},
    {TextWindow::Main, "CheckBox42", TextProperty::Caption, 0, "Y-x-y  VALUES", "Y-x-y  WERTE"},
    {TextWindow::Main, "CheckBox43", TextProperty::Caption, 0, "REFERENCE", "REFERENZWERT"},
    {TextWindow::Main, "CheckBox44", TextProperty::Caption, 0, "DIFFERENCE", "DELTAWERTE"},
    {TextWindow::Main, "CheckBox47", TextProperty::Caption, 0, "SERIAL NUMBER", "SERIENNUMMER"},
    {TextWindow::Main, "CheckBox55", TextProperty::Caption, 0, "REFERENCE VALUES", "REFERENZWERTE"},
    {TextWindow::Main, "CheckBox56", TextProperty::Caption, 0, "OUTPUT MARKING", "KENNZEICHNUNG"},
    {TextWindow::Main, "Label5", TextProperty::Caption, 0,
     "Insert picture by:", "Bild einfügen mit:"},
    {TextWindow::Main, "SHIFTEINFG", TextProperty::Caption, 0, "SHIFT + INSERT", "SHIFT + EINFG"},
    {TextWindow::Main, "Datumaus", TextProperty::Caption, 0, "Output date", "Datumsausgabe"},
    {TextWindow::Main, "Datumaus", TextProperty::Hint, 0, "Output the date in an extra cell",
     "Ausgabe des Datums in ein eigenes Feld"},
    {TextWindow::Main, "Zeitaus", TextProperty::Caption, 0, "Output time", "Zeitausgabe"},
    {TextWindow::Main, "Zeitaus", TextProperty::Hint, 0, "Output the current time in an extra cell",
     "Ausgabe der aktuellen Messzeit in ein eigenes Feld"},
    {TextWindow::Main, "CheckBox72 CheckBox75 CheckBox70", TextProperty::Caption, 0, "OUTPUT",
     "WERTE BEI"},
    {TextWindow::Main, "Label11 Label12 Label15", TextProperty::Caption, 0, "ZEROING", "NULLUNG"},
    {TextWindow::Main, "Label7 Label13 Label16", TextProperty::Caption, 0, "", "MIT AUSGEBEN"},
    {TextWindow::Main, "CheckBox72 CheckBox75 Label11 Label7", TextProperty::Hint, 0,
     "Output of values when zeroing", "Ausgabe der Messwerte bei Nullung"},
    {TextWindow::Main, "CheckBox73 CheckBox76 CheckBox74", TextProperty::Caption, 0, "OUTPUT",
     "KENNZEICHNUNG"},
    {TextWindow::Main, "Label8 Label14 Label17", TextProperty::Caption, 0, "MARKING",
     "MIT AUSGEBEN"},
    {TextWindow::Main, "CheckBox73 CheckBox76 Label8", TextProperty::Hint, 0, "Output of markings",
     "Ausgabe der Messwertkennzeichnung in einer Extraspalte"},
    {TextWindow::Main, "CheckBox65", TextProperty::Caption, 0, "DENSITY", "DICHTE"},
    {TextWindow::Main, "CheckBox62", TextProperty::Caption, 0, "DOT AREA", "TONWERT"},
    {TextWindow::Main, "CheckBox63", TextProperty::Caption, 0, "DOT GAIN", "TONWERTZUWACHS"},
    {TextWindow::Main, "CheckBox71", TextProperty::Caption, 0, "REFERENCE", "REFERENZWERT"},
    {TextWindow::Main, "CheckBox67", TextProperty::Caption, 0, "DENSITY DIFFERENCE (PFI)",
     "DICHTEDIFFEREENZ (PFI)"},
    {TextWindow::Main, "CheckBox68", TextProperty::Caption, 0, "DOT GAIN (PFI)",
     "TONWERTZUWACHS (PFI)"},
    {TextWindow::Main, "CheckBox57", TextProperty::Caption, 0, "BALANCE DIFFERENCE (PFI)",
     "BALANCEDIFFERENZ (PFI)"},
    {TextWindow::Main, "CheckBox58", TextProperty::Caption, 0, "BALANCE", "BALANCE"},
    {TextWindow::Main, "CheckBox69", TextProperty::Caption, 0, "TRAPPING", "TRAPPING"},
    {TextWindow::FourColourOrder, "", TextProperty::Caption, 0, "Konfigure color output",
     "Farbausgabe konfigurieren"},
    {TextWindow::FourColourOrder, "Image1", TextProperty::Hint, 0, "an example",
     "Ein Beispiel zur Veranschaulichung"},
    {TextWindow::FourColourOrder, "GroupBox1", TextProperty::Hint, 0, "first color to output",
     "Erste auszugebende Farbe"},
    {TextWindow::FourColourOrder, "GroupBox2", TextProperty::Hint, 0, "second color to output",
     "Zweite auszugebende Farbe"},
    {TextWindow::FourColourOrder, "GroupBox3", TextProperty::Hint, 0, "third color to output",
     "Dritte auszugebende Farbe"},
    {TextWindow::FourColourOrder, "GroupBox4", TextProperty::Hint, 0, "fourth color to output",
     "Vierte auszugebende Farbe"},
    {TextWindow::FourColourOrder, "b1 b5 b9 b13", TextProperty::Caption, 0, "Black", "Schwarz"},
    {TextWindow::FourColourOrder, "b4 b8 b12 b16", TextProperty::Caption, 0, "Yellow", "Gelb"},
    {TextWindow::SevenColourOrder, "", TextProperty::Caption, 0, "Configure color output",
     "Farbausgabe konfigurieren"},
    {TextWindow::SevenColourOrder, "Image1", TextProperty::Hint, 0, "an example",
     "Ein Beispiel zur Veranschaulichung"},
    {TextWindow::SevenColourOrder, "GroupBox1", TextProperty::Hint, 0, "first color to output",
     "Erste auszugebende Farbe"},
    {TextWindow::SevenColourOrder, "GroupBox2", TextProperty::Hint, 0, "second color to output",
     "Zweite auszugebende Farbe"},
    {TextWindow::SevenColourOrder, "GroupBox3", TextProperty::Hint, 0, "third color to output",
     "Dritte auszugebende Farbe"},
    {TextWindow::SevenColourOrder, "GroupBox4", TextProperty::Hint, 0, "fourth color to output",
     "Vierte auszugebende Farbe"},
    {TextWindow::SevenColourOrder, "GroupBox5", TextProperty::Hint, 0, "fifth color to output",
     "Fünfte auszugebende Farbe"},
    {TextWindow::SevenColourOrder, "GroupBox6", TextProperty::Hint, 0, "sixth color to output",
     "Sechste auszugebende Farbe"},
    {TextWindow::SevenColourOrder, "GroupBox7", TextProperty::Hint, 0, "seventh color to output",
     "Siebte auszugebende Farbe"},
    {TextWindow::SevenColourOrder, "c3 c10 c17 c24 c31 c38 c45", TextProperty::Caption, 0, "Yellow",
     "Gelb"},
    {TextWindow::SevenColourOrder, "c5 c12 c19 c26 c33 c40 c47", TextProperty::Caption, 0, "Green",
     "Grün"},
    {TextWindow::SevenColourOrder, "c6 c13 c20 c27 c34 c41 c48", TextProperty::Caption, 0, "Blue",
     "Blau"},
    {TextWindow::SevenColourOrder, "c7 c14 c21 c28 c35 c42 c49", TextProperty::Caption, 0, "Black",
     "Schwarz"},
    {TextWindow::StartOptions, "Label1", TextProperty::Caption, 0,
     "Start another application when starting QORVA?",
     "Beim Starten von QORVA eine andere Aplikation starten?"},
    {TextWindow::StartOptions, "Sn", TextProperty::Caption, 0, " No      ", " Nein    "},
    {TextWindow::StartOptions, "Stj", TextProperty::Caption, 0, " Yes     ", " Ja      "},
    {TextWindow::StartOptions, "Label3", TextProperty::Caption, 0, "The last 5:", "Die letzten 5:"},
    {TextWindow::StartOptions, "Excelbutton", TextProperty::Hint, 0, "coose Excel", "Excel wählen"},
    {TextWindow::StartOptions,
     "PrgFilewahl PrgFilewahlsw PrgFilewahlsw2 PrgFilewahlsw3 PrgFilewahlsw4",
     TextProperty::Caption, 0, "choose prg/file", "Prg/File Wahl"},
    {TextWindow::StartOptions,
     "PrgFilewahl PrgFilewahlsw PrgFilewahlsw2 PrgFilewahlsw3 PrgFilewahlsw4", TextProperty::Hint,
     0, "choose a Programme or file", "Programm oder File auswählen"},
    {TextWindow::StartOptions, "StartPrgFile", TextProperty::Caption, 0, "Start now!",
     "Jetzt starten!"},
    {TextWindow::StartOptions, "Label10 Label7", TextProperty::Caption, 0,
     "Choosed prg/file which will start by pressing  \"start prg/file\" - Button:",
     "Programm/File auswählen, welche durch Button \"Prg/Filestart\" geöffnet werden kann."},
    {TextWindow::StartOptions, "Label9", TextProperty::Caption, 0,
     "Choosed prg/file which will start by pressing  \"open MX7000-file\" - Button:",
     "Programm/File auswählen, welche durch Button\"Öffne MX7000-file\"geöffnet werden kann."},
    {TextWindow::StartOptions, "Label13", TextProperty::Caption, 0,
     "Choosed prg/file which will start by pressing  \"open PLAXEN-file\" - Button:",
     "Programm/File auswählen, welche durch Button \"Öffne PLAXEN-file\" geöffnet wird."},
    // The device chooser beside the port numbers, which a Linux port needs.
    {TextWindow::Main, "CommportDevice", TextProperty::Caption, 0, "Device...", "Gerät..."},
    {TextWindow::Main, "CommportDevice", TextProperty::Hint, 0,
     "choose the device for the chosen port number", "Gerät für die gewählte Portnummer wählen"},
};

// Replaces one entry of a radio group's item list while keeping the selected entry. The list is
// read as a copy, changed and written back whole, so the group sees a single setItems call per
// row.
void setItem(TRadioGroup& group, int item, const std::string& text) {
    // The selection is read before the list changes and set again afterwards. Switching language
    // therefore keeps the same position chosen; for example, the third notation entry stays chosen
    // when its text changes between Automatic and Automatisch.
    const int chosen = group.ItemIndex();
    std::vector<std::string> items = group.Items();
    // An index past the end grows the list with empty entries up to it. A group with three items
    // given item 3 gains a fourth entry holding the text, while item 5 would also leave entries 3
    // and 4 empty.
    if (static_cast<size_t>(item) >= items.size()) items.resize(static_cast<size_t>(item) + 1);
    items[static_cast<size_t>(item)] = text;
    group.setItems(std::move(items));
    group.setItemIndex(chosen);
}

// Sets the one property the row names on a single control, with the same text for every control
// the row lists. Ausgabeart, for example, gets its caption, its four entries and its hint from six
// separate rows.
void write(TControl& control, const TextPair& row, const std::string& text) {
    // Caption and Hint work on any control; only Item needs a particular control type.
    switch (row.property) {
    case TextProperty::Caption:
        control.setCaption(text);
        break;
    case TextProperty::Hint:
        control.setHint(text);
        break;
    case TextProperty::Item:
        // Item rows change only controls that are radio groups. On any other control the
        // dynamic_cast yields null and the row leaves that control unchanged.
        if (auto* group = dynamic_cast<TRadioGroup*>(&control)) setItem(*group, row.item, text);
        break;
    }
}

} // namespace

// Gives read access to the whole table in its written order without copying the rows.
std::span<const TextPair> LanguageTable() {
    return kLanguageTable;
}

// Maps a row's window tag to the form the caller supplied in LanguageWindows. Main, and any tag
// the switch does not name, falls through to the main form.
TForm& LanguageWindows::of(TextWindow window) const {
    switch (window) {
    case TextWindow::FourColourOrder:
        return fourColourOrder;
    case TextWindow::SevenColourOrder:
        return sevenColourOrder;
    case TextWindow::StartOptions:
        return startOptions;
    case TextWindow::Main:
        break;
    }
    return main;
}

// Turns a row's control names into controls of the row's window. Names are split on whitespace, so
// "BitBtn7 BitBtn8" gives two lookups in form.find. A name the form does not find adds nothing, so
// a row whose names all miss touches no control and raises no error.
std::vector<TControl*> ControlsOf(const TextPair& row, const LanguageWindows& windows) {
    TForm& form = windows.of(row.window);
    std::vector<TControl*> controls;
    std::istringstream names(row.controls);
    std::string name;
    // A row with no names means the window itself, as in the colour order rows that set the window
    // caption; the word loop then adds nothing.
    if (std::string(row.controls).empty()) controls.push_back(&form);
    // Each name is looked up only in the row's own window. Label3 therefore reaches the main
    // window's Label3 or the start options window's Label3, depending on the row's window tag,
    // never both.
    while (names >> name)
        if (TControl* control = form.find(name)) controls.push_back(control);
    return controls;
}

// Writes every row's text in one language onto all the windows in LanguageWindows; english picks
// the English column, and false picks the German one. Each call rewrites all rows and keeps
// nothing between calls, so calling it again with the other flag turns the whole interface back.
void ApplyLanguage(bool english, const LanguageWindows& windows) {
    for (const TextPair& row : kLanguageTable) {
        // The text is copied out once per row and reused for each control the row names; the All
        // caption, for example, goes to all nine buttons of its row.
        const std::string text = english ? row.english : row.german;
        // Controls are written in the order their names appear in the row, and rows in table
        // order. A later row naming the same control and property therefore replaces an earlier
        // row's text.
        for (TControl* control : ControlsOf(row, windows)) write(*control, row, text);
    }
}

} // namespace qorva
