/*
 * Exercises the record intake of frm.parsers and the FieldHelpers string routines on a World.
 * intake takes a received piece, a RecordRoad and a FamilyRecord to fill, returns whether a record
 * is complete, and leaves its working text in parseState.RecBuf, which carries incomplete text
 * over to the next call. The FieldHelpers routines rewrite a RecordText in place or return a
 * value, while ausdel and ausdel2 also type keys, which the tests read back through takeTrace and
 * grid.
 */
#include "world.h"

#include <gtest/gtest.h>

using namespace qorva;
using namespace qorva::test;

namespace {

// Runs one intake on the plain Intake road and returns RecBuf; the filled views are dropped.
std::string afterIntake(World& w, const std::string& record) {
    FamilyRecord views;
    w.frm.parsers.intake(record, RecordRoad::Intake, views);
    return w.frm.parseState.RecBuf;
}

} // namespace

TEST(RecordIntake, FrontCutAndNormalisations) {
    // Each record goes in alone and RecBuf is compared as it stands afterwards; for example "CP
    // 0.95" comes out as "IP 0.95" while "CP 1" stays as it is.
    struct Case {
        std::string record;
        std::string recBuf;
    } cases[] = {
        {"xyz\r\n", " "},
        {"12 C 1.50\r\n", "C 1.50"},
        {"CP 0.95\r\n", "IP 0.95"},
        {"CP 1\r\n", "CP 1"},
        {"M1.20C0.85\r\n", "M1.20 C0.85"},
        {"D 12\r\n", "D 12\r\n"},               // a short "D" record keeps its line end
        {"..cdgh\r\n", "c dh"},                 // lower-case lead characters are their own
        {"\xC9\x31\x32\r\n", "\xC9\x31\x32"},   // codes above 126 can lead a record
        {"junk PLAXEN 1234\r\n", "PL EN 1234"}, // an identifier moves to the front
    };
    for (const auto& c : cases) {
        // A fresh World per case, because RecBuf carries text from one intake to the next.
        World w;
        EXPECT_EQ(afterIntake(w, c.record), c.recBuf) << c.record;
    }
}

TEST(RecordIntake, IncompleteTextWaitsForTheNextRecord) {
    World w;
    FamilyRecord views;
    // Without a line end the piece is incomplete: false comes back and only the text from "C" on
    // is kept in RecBuf.
    EXPECT_FALSE(w.frm.parsers.intake("ab C 1", RecordRoad::TrimmedIntake, views));
    EXPECT_EQ(w.frm.parseState.RecBuf, "C 1");
    // The next piece completes the record, and views.raw holds the two pieces joined, line end
    // included.
    EXPECT_TRUE(w.frm.parsers.intake(".50\r\n", RecordRoad::TrimmedIntake, views));
    EXPECT_EQ(views.raw, "C 1.50\r\n");
    EXPECT_EQ(w.frm.parseState.RecBuf, "C 1.50") << "trimmed, not normalised";
    // A record can also count as complete without any line end.
    EXPECT_TRUE(w.frm.parsers.intake("12%.5", RecordRoad::Intake, views))
        << "longer than 5 with % and . is complete";
    // Cleared so that the D record below starts from an empty RecBuf.
    w.frm.parseState.RecBuf.clear();
    EXPECT_TRUE(w.frm.parsers.intake("D 12\r\n", RecordRoad::TrimmedIntake, views));
    EXPECT_EQ(w.frm.parseState.RecBuf, "") << "a D record has no trimmed copy";
}

TEST(RecordIntake, EveryCompleteRecordLeavesRecBufEmptyOnEveryPage) {
    // Pages 0 to 4 of densito under Manufacturer page 1; each starts with leftover text in RecBuf
    // that Testrcv must not leave behind.
    for (int page = 0; page < 5; ++page) {
        World w;
        w.frm.Manufacturer.setActivePageIndex(1);
        w.frm.densito.setActivePageIndex(page);
        w.frm.parseState.RecBuf = "old ";
        const std::string record = "C 1.50\r\n";
        w.frm.parsers.Testrcv(record);
        EXPECT_EQ(w.frm.parseState.RecBuf, "") << page;
    }
}

TEST(FieldHelpers, StringtestClassesCharacters) {
    // stringtest rewrites each input in place; for example "GABC" becomes "G B C" and "M1.20C0.85"
    // gets a blank in front of the C.
    struct Case {
        std::string in, out;
    } cases[] = {
        {"M1.20C0.85", "M1.20 C0.85"},
        {"GABC", "G B C"},
        {"dCx", "dC x"},        // no space after "d"
        {"TCM 25%", "TCM 25%"}, // no space after "T" or with "T" second to last
        {"BK", "B K"},
        {"B K", "B K"}, // never a second space
        {"L 95.12a", "L 95.12 a"},
        {"Lab", "Lb"},                // an "a" in a short text is dropped
        {"TC 12% 34%", "TC 12% 34%"}, // 10 characters: the trapping fix-up needs more
        {"TYM12%45678", "TYM 12%45678"},
        {"TCM-12345678", "TMP 0"},
        {"TCM-123456789", "TMP 09"},
        {"", ""},
    };
    for (const auto& c : cases) {
        RecordText text = c.in;
        FieldHelpers::stringtest(text);
        EXPECT_EQ(text, c.out) << c.in;
    }
}

TEST(FieldHelpers, SuchPadsPercentagesAfterColourLetters) {
    // In "D 1234 M5% C12%" everything in front of M becomes DV and each percentage is padded to
    // three places, "  5%" and " 12%", while "M100%" needs no padding.
    struct Case {
        std::string in, out;
    } cases[] = {
        {"DV M5%", "DV M5%"},                 // already rewritten
        {"D 1234 M5% C12%", "DVM  5% C 12%"}, // everything in front of the letter becomes DV
        {"D 1234 M100%", "DVM100%"},
        {"D 12345 nothing", "D 12345 nothing"}, // no colour letter: unchanged
        {"D12", "D12"},
    };
    for (const auto& c : cases) {
        RecordText text = c.in;
        FieldHelpers::such(text);
        EXPECT_EQ(text, c.out) << c.in;
    }
    // dotsuch leaves a short D record, line end included, unchanged.
    RecordText shortD = "D 1 K\r\n";
    FieldHelpers::dotsuch(shortD);
    EXPECT_EQ(shortD, "D 1 K\r\n");
}

TEST(FieldHelpers, ZeroTestsAndDel) {
    // gnull accepts "0.00" and "0x00" but not "0.05" or the shorter "0.0"; null needs the lead
    // letter followed by four zero values, so a single value or one nonzero value gives false.
    EXPECT_TRUE(FieldHelpers::gnull("0.00"));
    EXPECT_TRUE(FieldHelpers::gnull("0x00"));
    EXPECT_FALSE(FieldHelpers::gnull("0.05"));
    EXPECT_FALSE(FieldHelpers::gnull("0.0"));
    EXPECT_TRUE(FieldHelpers::null("K0.00 0.00 0.00 0.00"));
    EXPECT_FALSE(FieldHelpers::null("K0.00 0.00 0.01 0.00"));
    EXPECT_FALSE(FieldHelpers::null("K0.00"));
    // del drops the first n characters and gives the empty string when n passes the end.
    EXPECT_EQ(FieldHelpers::del("abcdef", 2), "cdef");
    EXPECT_EQ(FieldHelpers::del("ab", 9), "");
}

TEST(FieldHelpers, Ausdel2TypesANumberFieldAndStopsAtTheEnd) {
    struct Case {
        std::string wert;
        int ab, zeig, entf;
        std::string keys, rest;
    } cases[] = {
        {"C0.123", 2, 5, 6,
         tap(48) + "; " + tap(188) + "; " + tap(49) + "; " + tap(50) + "; " + tap(51), ""},
        {"C12%", 2, 5, 9, tap(49) + "; " + tap(50) + "; " + tap(188), "%"},
        {"C-1.5\r\n", 2, 9, 1, down(109) + "; " + tap(49) + "; " + tap(188) + "; " + tap(53), "\n"},
        {"a -1.23 b", 2, 6, 8, // a sign behind the field's blank is still Subtract, not Insert
         tap(32) + "; " + down(109) + "; " + tap(49) + "; " + tap(188) + "; " + tap(50) + "; " +
             tap(51),
         "b"},
        {"C12", 2, 5, 2, tap(49) + "; " + tap(50) + "; " + tap(188), "2"},  // no terminator
        {"C[1", 2, 5, 1, tap(32) + "; " + tap(49) + "; " + tap(188), "[1"}, // "[" is no key here
        {"C", 5, 5, 1, tap(188), ""},
    };
    for (const auto& c : cases) {
        World w;
        // Notation item 1 makes the decimal point come out as key 188, as the expected keys of
        // every case show.
        w.frm.Notation.setItemIndex(1);
        // ausdel2 returns what is left of the value after the field and types the field into the
        // trace as taps and presses.
        EXPECT_EQ(w.frm.parsers.fields.ausdel2(c.wert, c.ab, c.zeig, c.entf), c.rest) << c.wert;
        // Each case has its own World, so the trace holds only that case's keys.
        EXPECT_EQ(w.takeTrace(), c.keys) << c.wert;
    }
}

TEST(FieldHelpers, AusdelTypesAMarkingAndCutsRecBuf) {
    World w;
    w.frm.parseState.RecBuf = "KEEPrest";
    // The returned rest and the new RecBuf agree: "KEEPrest" loses its first four characters,
    // while the grid shows "ot" typed from the other text.
    EXPECT_EQ(w.frm.parsers.fields.ausdel("other text", 1, 2, 4), "rest");
    EXPECT_EQ(w.frm.parseState.RecBuf, "rest");
    EXPECT_EQ(w.grid(), "ot\n");
}
