/*
 * Maps the main window's and start window's settings to keys of a profile file and back. Each
 * reader reads a key as text of a fixed width with a fallback. It then applies the value to window
 * controls, noting in SettingsNotes any value it took otherwise than written; the machine readers
 * return values to the caller instead. Output flags are stored as strings of '0' and '1', each
 * position tied to a flag number through FlagString tables. The reader and WriteSettings share
 * those tables, so both agree on positions.
 */
#include "shell/settings_file.h"

#include "dialogs/Info.h"
#include "dialogs/Konfig.h"
#include "dialogs/Konfig2.h"
#include "dialogs/Stopt.h"
#include "pipeline/measurement_journal.h"
#include "platform/port_map.h"
#include "platform/profile.h"
#include "shell/main_frm.h"

#include <algorithm>
#include <cstdlib>

namespace qorva {

namespace {

// Which output flag each position of a stored flag string carries.
struct FlagString {
    const char* section;
    const char* writtenSection; // the writer's spelling of the section name
    const char* key;
    // Flag number for each character position: position p of the value belongs to flags[p], and
    // the value is flags.size() characters wide.
    std::vector<int> flags;
};

// Inclusive of both ends: range(19, 22) gives 19, 20, 21, 22; empty when first > last.
std::vector<int> range(int first, int last) {
    std::vector<int> out;
    for (int n = first; n <= last; ++n) out.push_back(n);
    return out;
}

// a followed by b, for strings whose flag numbers are not contiguous.
std::vector<int> joined(std::vector<int> a, std::initializer_list<int> b) {
    a.insert(a.end(), b);
    return a;
}

// Built once on first call; ReadMainWindowSettings and WriteSettings walk the same table in the
// same order.
const std::vector<FlagString>& flagStrings() {
    static const std::vector<FlagString> strings = {
        {"BWDensi", "BWDensi", "Reflexion", range(1, 6)},
        {"BWDensi", "BWDensi", "Transmission", range(7, 11)},
        {"FarbDensi", "FarbDensi", "Farben", range(19, 22)},
        {"FarbDensi", "Farbdensi", "Messfkt", joined(range(12, 18), {51, 52, 54})},
        {"MX7000", "MX7000", "Farben", range(23, 29)},
        {"MX7000", "MX7000", "Messfkt", joined(range(30, 44), {53})},
    };
    return strings;
}

// The recent-files list keeps the last five choices.
constexpr size_t kRecentEntries = 5;

// Flags 45 to 50; flag 47 also appears in kPlaxenFlags, and since [Plaxen] Info is read after this
// key, Info's first character decides flag 47.
const FlagString kZeroingAndMarkings{"snst", "snst", "allg", range(45, 50)};
// The first three characters of [Plaxen] Info; a fourth character carries CTRLV.
const std::vector<int> kPlaxenFlags = {47, 55, 56};

std::string read(const ProfileFile& ini, const char* section, const char* key, int width,
                 const std::string& fallback) {
    // width is the most characters the key keeps; the size passed counts one more, as the Windows
    // profile call's size counts the terminating null.
    return ini.GetPrivateProfileString(section, key, fallback, width + 1);
}

// Digits as a number; any other character makes the whole value 0.
int indexValue(const std::string& text) {
    // Empty text also gives 0; "07" gives 7, "7a" gives 0.
    if (text.empty() ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return 0;
    return std::stoi(text);
}

// A radio group takes an index beyond its items as its last item.
void setGroupIndex(TRadioGroup& group, int index) {
    // A group of three items given 5 selects item 2; with no items the bound is -1.
    group.setItemIndex(std::min(index, static_cast<int>(group.Items().size()) - 1));
}

bool allDigits(const std::string& text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

void note(SettingsNotes* notes, const char* section, const char* key, const std::string& value,
          const std::string& used) {
    // The note reads like "[allg] AP=9 is not understood; 3 is used"; with null notes nothing is
    // recorded.
    if (notes)
        notes->push_back(std::string("[") + section + "] " + key + "=" + value +
                         " is not understood; " + used + " is used");
}

// An index stored as digits, 0 for anything else, as the original reads it; whatever
// was not taken as written is noted.
int readIndex(const ProfileFile& ini, const char* section, const char* key, int width,
              const std::string& fallback, SettingsNotes* notes) {
    const std::string value = read(ini, section, key, width, fallback);
    // Non-digits, empty text included, are noted before indexValue turns them into 0.
    if (!allDigits(value)) note(notes, section, key, value, "0");
    return indexValue(value);
}

void readGroup(TRadioGroup& group, const ProfileFile& ini, const char* key,
               const std::string& fallback, SettingsNotes* notes) {
    const int index =
        readIndex(ini, "allg", key, key == std::string("Commport") ? 2 : 1, fallback, notes);
    const int last = static_cast<int>(group.Items().size()) - 1;
    // Example: Notation with three items stored as 5 is noted with 2 as the used value, and
    // setGroupIndex then picks item 2.
    if (index > last) note(notes, "allg", key, std::to_string(index), std::to_string(last));
    setGroupIndex(group, index);
}

void readFlagString(TMainFrm& frm, const ProfileFile& ini, const FlagString& string,
                    SettingsNotes* notes) {
    // Every flag of the string defaults to on: "111111" for the six Reflexion positions.
    const std::string fallback(string.flags.size(), '1');
    const std::string value =
        read(ini, string.section, string.key, static_cast<int>(string.flags.size()), fallback);
    // A character other than 0 or 1 is noted; the loop turns on only the positions holding '1', so
    // "1x0" leaves the first flag on and the next two off.
    if (value.find_first_not_of("01") != std::string::npos)
        note(notes, string.section, string.key, value, "0 for each character but 1");
    // A hand-edited value shorter than its width leaves the missing positions as built.
    for (size_t p = 0; p < value.size() && p < string.flags.size(); ++p)
        frm.flags.alle(string.flags[p], string.flags[p], value[p] == '1');
}

// Inverse of readFlagString: one character per flag number in table order, '1' for checked, so
// reading back what was written restores the same flags.
std::string flagString(const TMainFrm& frm, const std::vector<int>& flags) {
    std::string out;
    for (int n : flags) out += frm.flags.checked(n) ? '1' : '0';
    return out;
}

} // namespace

std::string LengthCode(const std::string& path) {
    // The character 48 + length, capped at 207 so the code never exceeds 255: a 12-byte path gives
    // code 60, any path of 207 bytes or more gives 255.
    return std::string(1, static_cast<char>('0' + std::min<size_t>(path.size(), 255 - '0')));
}

void ReadMainWindowSettings(TMainFrm& frm, const ProfileFile& ini, SettingsNotes* notes) {
    const std::string ap = read(ini, "allg", "AP", 1, "3");
    // "1", "2", "4" and "5" pick pages 0, 1, 3 and 4; anything else picks page 2, and only a value
    // other than "3" is noted, e.g. "9" noted with 3 used.
    const int page = ap == "1" ? 0 : ap == "2" ? 1 : ap == "4" ? 3 : ap == "5" ? 4 : 2;
    if (ap != "3" && page == 2) note(notes, "allg", "AP", ap, "3");
    frm.densito.setActivePageIndex(page);

    // Only non-digits are noted here; the index is not checked against the list of bit rates.
    const int bitRate = readIndex(ini, "allg", "Baudrate", 1, "5", notes);
    frm.BaudRate.restoreItemIndex(bitRate); // the port is not reopened for it
    readGroup(frm.Notation, ini, "Notation", "2", notes);
    readGroup(frm.Ausgabeart, ini, "Ausgabeart", "0", notes);
    ReadPortMap(ini, frm.portMap);
    frm.showPortDevices();
    readGroup(frm.Commport, ini, "Commport", "1", notes);

    const std::string aus = read(ini, "allg", "Aus", 2, "00");
    // Each of the two characters only turns its box on; a '0' leaves the box as the window was
    // built, as does Burst below.
    if (aus.size() > 0 && aus[0] == '1') frm.Datumaus.setChecked(true);
    if (aus.size() > 1 && aus[1] == '1') frm.Zeitaus.setChecked(true);
    if (read(ini, "keys", "Burst", 1, "0") == "1") frm.Burst.setChecked(true);
    // How many lines the monitor keeps, oldest dropped first; a value that is not a
    // number above 0 keeps the default.
    if (const int lines = indexValue(read(ini, "monitor", "Lines", 9, "")); lines > 0)
        frm.pipeline.setMonitorLineLimit(static_cast<size_t>(lines));

    for (const auto& string : flagStrings()) readFlagString(frm, ini, string, notes);
    readFlagString(frm, ini, kZeroingAndMarkings, notes);

    // Without a stored value the paste keys stay Shift+Insert, as the window is built.
    const std::string info = read(ini, "Plaxen", "Info", 4, "1110");
    // Only as many positions as the value has are applied; a shorter value leaves the rest as
    // built.
    for (size_t p = 0; p < info.size() && p < kPlaxenFlags.size(); ++p)
        frm.flags.alle(kPlaxenFlags[p], kPlaxenFlags[p], info[p] == '1');
    // The fourth character only turns CTRLV on; the fallback "1110" leaves it off.
    if (info.size() > 3 && info[3] == '1') frm.CTRLV.setChecked(true);
}

std::string ReadFourColourOrder(const ProfileFile& ini) {
    // Four characters, "1234" when unset; WriteSettings stores form3's digits here.
    return read(ini, "snst", "konfig", 4, "1234");
}

std::string ReadSevenColourOrder(const ProfileFile& ini) {
    // Seven characters, "1234567" when unset; WriteSettings stores form4's digits here.
    return read(ini, "snst", "konfig2", 7, "1234567");
}

bool ReadLanguageIsEnglish(const ProfileFile& ini) {
    // The fallback "1" makes an unset key English; WriteSettings stores "2" when the English box
    // is unchecked.
    return read(ini, "allg", "Sprache", 1, "1") == "1";
}

void ReadPortMap(const ProfileFile& ini, PortMap& ports) {
    // Every entry of [ports] is passed on as key and value; what assignFromEntry accepts is
    // decided there.
    for (const auto& [key, path] : ini.entries("ports")) ports.assignFromEntry(key, path);
}

std::optional<int> ReadMoveWait(const ProfileFile& ini) {
    const std::string text = read(ini, "keys", "MoveWait", 5, "");
    // Only the first character is checked; atoi then stops at the first non-digit, so "250x" gives
    // 250 and "x250" gives nothing.
    if (text.empty() || text[0] < '0' || text[0] > '9') return std::nullopt;
    return std::atoi(text.c_str());
}

int ReadKeyWait(const ProfileFile& ini, int portDefault) {
    const std::string text = read(ini, "keys", "KeyWait", 4, "");
    // Same test as ReadMoveWait: "12" gives 12, while "-5" or an empty value gives portDefault.
    if (text.empty() || text[0] < '0' || text[0] > '9') return portDefault;
    return std::atoi(text.c_str());
}

std::string ReadTarget(const ProfileFile& ini) {
    return read(ini, "target", "Name", 255, "");
}

std::string ReadJournalFolder(const ProfileFile& ini, const std::string& besideSettings) {
    // An empty value falls back to besideSettings.
    const std::string folder = read(ini, "journal", "Folder", 4096, "");
    return folder.empty() ? besideSettings : folder;
}

int ReadJournalDays(const ProfileFile& ini) {
    // atoi gives 0 for text that is not a number, so 0, negative and unreadable values all take
    // the default.
    const int days = std::atoi(read(ini, "journal", "Days", 5, "").c_str());
    return days > 0 ? days : MeasurementJournal::kDefaultKeepDays;
}

// Keys only the machine readers take ([monitor], [keys] MoveWait and KeyWait, [target], [journal])
// are not written here.
void WriteSettings(const SettingsWindows& w, ProfileFile& ini) {
    const TMainFrm& frm = w.frm;
    const auto write = [&ini](const std::string& section, const std::string& key,
                              const std::string& value) {
        ini.WritePrivateProfileString(section, key, value);
    };
    // Pages are stored one-based, matching the reader: page index 2 is written as "3".
    write("allg", "AP", std::to_string(frm.densito.ActivePageIndex() + 1));
    write("allg", "Baudrate", std::to_string(frm.BaudRate.ItemIndex()));
    write("allg", "Notation", std::to_string(frm.Notation.ItemIndex()));
    write("allg", "Ausgabeart", std::to_string(frm.Ausgabeart.ItemIndex()));
    write("allg", "Commport", std::to_string(frm.Commport.ItemIndex()));
    // "1" for English, "2" otherwise; ReadLanguageIsEnglish tests only for "1".
    write("allg", "Sprache", w.form2.englisch.Checked() ? "1" : "2");
    write("allg", "Aus",
          std::string(frm.Datumaus.Checked() ? "1" : "0") + (frm.Zeitaus.Checked() ? "1" : "0"));
    for (const auto& string : flagStrings())
        write(string.writtenSection, string.key, flagString(frm, string.flags));
    write("keys", "Burst", frm.Burst.Checked() ? "1" : "0");
    // Three flag characters then CTRLV, the four positions ReadMainWindowSettings reads from Info.
    write("Plaxen", "Info", flagString(frm, kPlaxenFlags) + (frm.CTRLV.Checked() ? "1" : "0"));
    write("snst", "allg", flagString(frm, kZeroingAndMarkings.flags));
    write("snst", "konfig", w.form3.digits());
    write("snst", "konfig2", w.form4.digits());
    for (const auto& [ordinal, path] : frm.portMap.assigned())
        write("ports", "COM" + std::to_string(ordinal + 1), path);

    const TStartopt& start = w.startopt;
    write("snst", "Sto", start.Stj.Checked() ? "1" : "0");
    const std::string& chosen = start.Choosedprgfile.Text();
    // With a chosen file: fl 1, fl0 its length code, the path, then the recent list; without one,
    // fl, fl0 and file are cleared and no recent sections are written.
    if (!chosen.empty()) {
        write("snst", "fl", "1");
        write("snst", "fl0", LengthCode(chosen));
        write("snst", "file", chosen);
        const auto& recent = start.Prgfilelist.Items();
        write("snst", "l5",
              std::string(1, static_cast<char>('0' + std::min(recent.size(), kRecentEntries))));
        for (size_t i = 0; i < recent.size() && i < kRecentEntries; ++i) {
            // Entries 0 to 4 go to sections snst0 to snst4, each with its own length code and
            // path.
            const std::string section = "snst" + std::to_string(i);
            write(section, "fl", LengthCode(recent[i]));
            write(section, "file", recent[i]);
        }
    } else {
        write("snst", "fl", "0");
        write("snst", "fl0", "0");
        write("snst", "file", "");
    }
    const std::pair<const char*, const TEdit*> pages[] = {{"swprg", &start.SWDensPrg},
                                                          {"4fprg", &start.Dens4Farbprg},
                                                          {"7fprg", &start.Dens7Farbprg},
                                                          {"VC", &start.DensVC}};
    for (const auto& [key, edit] : pages) {
        // Each start page's path is stored with its length code under the key plus "l", e.g.
        // swprgl before swprg.
        write("snst", std::string(key) + "l", LengthCode(edit->Text()));
        write("snst", key, edit->Text());
    }
}

} // namespace qorva
