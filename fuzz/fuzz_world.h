#pragma once
// What the record targets share: the program in memory and virtual time, an oracle on
// the keys it presses, and the loop run until every delivered byte has been handled.
#include "world/memory_world.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <span>
#include <string>

namespace qorva::fuzz {

// A broken promise: says which and stops, so libFuzzer keeps the input that did it.
[[noreturn]] inline void fail(const std::string& what) {
    std::fprintf(stderr, "qorva fuzz finding: %s\n", what.c_str());
    std::abort();
}

inline void require(bool promise, const std::string& what) {
    if (!promise) fail(what);
}

// Watches every key event. The keys no record may press are listed here rather than taken
// from the program's own check: Select, Print, Execute, Print Screen, Help, both Windows
// keys, Apps, Sleep, the function keys F1 to F24, the browser, media and launch keys.
// Pressed keys are followed to their release.
class KeyOracle : public KeyboardPort {
  public:
    void sendKey(const KeyEvent& event) override {
        require(!forbidden(event.vk), "forbidden key " + std::to_string(event.vk) + " pressed");
        if (event.press)
            ++held_[event.vk];
        else
            held_.erase(event.vk);
    }

    // Keys still down, but for Pause, Escape and Subtract, which the key sink presses
    // without a release on purpose (the keyboard port lets them go before the next key).
    std::set<int> heldKeys() const {
        std::set<int> keys;
        for (const auto& [vk, presses] : held_)
            if (vk != kPause && vk != kEscape && vk != kSubtract) keys.insert(vk);
        return keys;
    }

  private:
    static constexpr int kPause = 19, kEscape = 27, kSubtract = 109;
    static bool forbidden(int vk) {
        return (vk >= 41 && vk <= 44) || vk == 47 || (vk >= 91 && vk <= 95) ||
               (vk >= 112 && vk <= 135) || (vk >= 166 && vk <= 183) || vk == 0 || vk > 254;
    }
    std::map<int, int> held_;
};

// The device pages in the order a fuzz input chooses them.
inline const char* const kPages[] = {"Blatt1", "Blatt2",     "Blatt3",  "Blatt4",
                                     "Blatt5", "VARNIKPage", "LUMAPage"};
constexpr int kPageCount = static_cast<int>(std::size(kPages));
constexpr int kPlateReaderPage = 3;

inline void showPage(MemoryProgram& w, int page) {
    const std::string name = kPages[page];
    if (name == "VARNIKPage" || name == "LUMAPage") {
        w.frm.Manufacturer.setActivePageIndex(0);
        w.frm.TALMOPages.setFromText(name);
    } else {
        w.frm.Manufacturer.setActivePageIndex(1);
        w.frm.densito.setFromText(name);
    }
}

inline MemoryWorldSettings fuzzSettings() {
    MemoryWorldSettings settings;
    settings.pictureTemplates = {QORVA_DATA "/empty.bmp"};
    return settings;
}

// Runs the loop until the queue is empty, no parse runs, no record waits on Timer4 and
// the plate reader's buffer no longer changes. A pipeline that never gets there hangs.
inline void settle(MemoryProgram& w) {
    constexpr int kMaxTicks = 100000;
    auto busy = [&w] {
        return !w.frm.pipeline.RSBUF.empty() || !w.frm.pipeline.semaphore || w.frm.Timer4.Enabled();
    };
    int ticks = 0;
    for (; busy() && ticks < kMaxTicks; ++ticks) w.loop.runUntil(w.loop.now() + 100);
    std::string before;
    do {
        before = w.frm.parseState.RSbuffer;
        w.loop.runUntil(w.loop.now() + 100);
    } while ((before != w.frm.parseState.RSbuffer || busy()) && ++ticks < kMaxTicks);
    require(ticks < kMaxTicks, "the pipeline did not come to rest");
}

// The promises every delivery keeps once it has been typed: nothing dropped by a fault,
// no key left down, no cell written twice.
inline void checkTyped(MemoryProgram& w, const KeyOracle& keys) {
    require(w.frm.pipeline.droppedRecords() == 0, "a record was dropped by a parser fault");
    require(keys.heldKeys().empty(),
            "key " + std::to_string(keys.heldKeys().empty() ? 0 : *keys.heldKeys().begin()) +
                " left down");
    w.sheet.finish();
    for (const Overwrite& o : w.sheet.overwrites())
        fail("cell " + CellName(o.at) + " overwritten: \"" + o.lost + "\" (" + o.lostRecord +
             ") by \"" + o.value + "\" (" + o.record + ")");
}

// Names each queued record for the sheet preview by its number and text.
inline void nameRecords(MemoryProgram& w) {
    w.frm.pipeline.setRecordListener([&w, number = 0](const std::string& record) mutable {
        w.sheet.beginRecord("record " + std::to_string(++number) + " " + record);
    });
}

} // namespace qorva::fuzz
