#pragma once
// The interface language: one table of English and German text pairs, each written into
// the listed properties of controls on the main window, both colour-order dialogs and
// the start options window. The switch writes one column of it.
#include "platform/controls.h"

#include <span>
#include <string>

namespace qorva {

enum class TextWindow { Main, FourColourOrder, SevenColourOrder, StartOptions };
enum class TextProperty { Caption, Hint, Item };

struct TextPair {
    TextWindow window;
    // Space-separated control names; empty names the window itself (its title).
    const char* controls;
    TextProperty property;
    int item; // the item's index for TextProperty::Item
    const char* english;
    const char* german;
};

std::span<const TextPair> LanguageTable();

struct LanguageWindows {
    TForm& main;
    TForm& fourColourOrder;
    TForm& sevenColourOrder;
    TForm& startOptions;

    TForm& of(TextWindow window) const;
};

// The controls of a row, in the row's order; a name the window lacks is left out.
std::vector<TControl*> ControlsOf(const TextPair& row, const LanguageWindows& windows);

// Writes the table's English or German texts in the table's order. A radio group keeps
// its chosen item across the new items, so the layout and notation stay as they were.
void ApplyLanguage(bool english, const LanguageWindows& windows);

} // namespace qorva
