/*
 * Registers factories for the label, button and edit controls under their class names. A static
 * once flag makes later and concurrent calls do nothing.
 */
#include "TStandardControls.h"

#include <mutex>

#include "TButton.h"
#include "TComponent.h"
#include "TEdit.h"
#include "TLabel.h"

void TStandardControls::Register() {
    static std::once_flag once;
    std::call_once(once, [] {
        TComponentClasses::Register("TLabel", [](TComponent *owner) { return new TLabel(owner); });
        TComponentClasses::Register("TButton", [](TComponent *owner) { return new TButton(owner); });
        TComponentClasses::Register("TEdit", [](TComponent *owner) { return new TEdit(owner); });
    });
}
