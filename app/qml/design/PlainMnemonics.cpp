#include <QtGui/qtguiglobal.h>

// Qt's switch of the mnemonics is documented but declared in none of its headers: the caller declares it.
Q_GUI_EXPORT void qt_set_sequence_auto_mnemonic(bool on);

namespace {

// A control's text is drawn as it is written: an "&" in it is a character, so it must not take the Alt key with
// the next letter either. Qt gives every button a mnemonic shortcut from its text unless they are switched off for
// the whole process; the design system switches them off as soon as its library is loaded.
[[maybe_unused]] const bool mnemonicsOff = [] {
    qt_set_sequence_auto_mnemonic(false);
    return true;
}();

}  // namespace
