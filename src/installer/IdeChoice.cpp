/*
 * Sets the initial radio states from which IDEs are installed; the two check methods keep at most
 * one button checked.
 */
#include "installer/IdeChoice.h"

namespace orvik::installer {

// With neither IDE installed, both buttons are disabled and unchecked, so NoneInstalled is true
// and AnyChecked is false.
TIdeChoice TIdeChoice::FromInstalled(bool nimbraInstalled, bool kalvexInstalled) {
    TIdeChoice choice;
    if (nimbraInstalled)
        choice.CheckNimbra();
    else
        choice.NimbraEnabled = false;
    if (kalvexInstalled)
        choice.CheckKalvex();
    else
        choice.KalvexEnabled = false;
    return choice;
}

void TIdeChoice::CheckNimbra() {
    NimbraChecked = true;
    KalvexChecked = false;
}

void TIdeChoice::CheckKalvex() {
    KalvexChecked = true;
    NimbraChecked = false;
}

}  // namespace orvik::installer
