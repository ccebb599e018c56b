#pragma once
// TForm2, the Info dialog: the program's name and version, the interface-language choice
// and the two manual buttons (built hidden). English is the interface language exactly
// while `englisch` is selected; `deutsch` is selected when the dialog is built.
#include "dialogs/language_table.h"
#include "platform/controls.h"

namespace qorva {

class TForm2 {
  public:
    TForm2() {
        form.setCaption("Info");
        Label1.setCaption("QORVA v1.2");
        BitBtn1.setCaption("&O&K");
        BitBtn2.setCaption("Anleitung lesen: Word");
        BitBtn3.setCaption("Read Instruction Manual: Word");
        BitBtn2.setVisible(false);
        BitBtn3.setVisible(false);
        englisch.setCaption("  ENGLISH");
        deutsch.setCaption("  DEUTSCH");
        deutsch.setChecked(true);
        Image1.Picture = PictureId::ProgramIcon;
        Image2.Picture = PictureId::InstrumentOnSheet;
        BitBtn1.Default = true;
    }
    // The language switch: the table's English texts while `englisch` is selected,
    // its German texts otherwise.
    void englischdeutschClick(const LanguageWindows& windows) const {
        ApplyLanguage(englisch.Checked(), windows);
    }

    TForm form{"Form2"};
    TImage& Image1 = form.add<TImage>("Image1", nullptr);
    TLabel& Label1 = form.add<TLabel>("Label1", nullptr);
    TImage& Image2 = form.add<TImage>("Image2", nullptr);
    TGroupBox& Sprachwahl = form.add<TGroupBox>("Sprachwahl", nullptr);
    TRadioButton& englisch = form.add<TRadioButton>("englisch", &Sprachwahl);
    TRadioButton& deutsch = form.add<TRadioButton>("deutsch", &Sprachwahl);
    TButton& BitBtn2 = form.add<TButton>("BitBtn2", nullptr);
    TButton& BitBtn3 = form.add<TButton>("BitBtn3", nullptr);
    TButton& BitBtn1 = form.add<TButton>("BitBtn1", nullptr);
};

} // namespace qorva
