#pragma once
// The family tests' case: records typed on a device page with some output boxes off and
// the page's settings, and the sheet they give. Every record leaves RecBuf empty and no
// record waiting on Timer4.
#include "dialogs/Konfig.h"
#include "dialogs/Konfig2.h"
#include "world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qorva::test {

struct ReplayCase {
    const char* name;
    std::string records;
    std::string grid;
    std::vector<int> boxesOff = {};
    int layout = 0;
    bool date = false;
    bool autoColour = false;
    std::string fourColourOrder = "1234";
    std::string sevenColourOrder = "1234567";
    const char* page = nullptr; // another page than the family's own
};

// The clock of every case, for the date cells.
inline const LocalDateTime kReplayNow{2026, 3, 14, 9, 26, 53};

inline void checkReplayCase(const char* familyPage, const ReplayCase& c) {
    World w(kReplayNow);
    TForm3 fourColourOrder;
    fourColourOrder.FormCreate(c.fourColourOrder);
    w.frm.colourPlaces.fourColourOrder = &fourColourOrder;
    TForm4 sevenColourOrder;
    sevenColourOrder.FormCreate(c.sevenColourOrder);
    w.frm.colourPlaces.sevenColourOrder = &sevenColourOrder;
    onPage(w, c.page ? c.page : familyPage);
    w.frm.Ausgabeart.setItemIndex(c.layout);
    w.frm.Datumaus.setChecked(c.date);
    for (int n : c.boxesOff) w.frm.flags.box(n)->setChecked(false);
    w.frm.flags.AutoChkbx().setChecked(c.autoColour);
    EXPECT_EQ(typeRecords(w, c.records), c.grid) << c.name;
    EXPECT_EQ(w.frm.parseState.RecBuf, "") << c.name;
    EXPECT_FALSE(w.frm.Timer4.Enabled()) << c.name;
}

} // namespace qorva::test
