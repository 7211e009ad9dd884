// The states of the two IDE radio buttons. They share one parent, so
// checking one unchecks the other.
#pragma once

namespace orvik::installer {

struct TIdeChoice {
    bool NimbraEnabled = true;
    bool NimbraChecked = false;
    bool KalvexEnabled = true;
    bool KalvexChecked = false;

    // Each installed IDE is checked in turn (Nimbra first, so Kalvex wins
    // when both are there); a missing one is disabled.
    static TIdeChoice FromInstalled(bool nimbraInstalled, bool kalvexInstalled);

    void CheckNimbra();
    void CheckKalvex();
    bool NoneInstalled() const { return !NimbraEnabled && !KalvexEnabled; }
    bool AnyChecked() const { return NimbraChecked || KalvexChecked; }
};

}  // namespace orvik::installer
