// PrefsTransaction: several preference writes kept as one step. Everything written while it
// is open reaches the file together when Commit succeeds; leaving the scope without a
// successful Commit undoes those writes, and a kill before Commit leaves the file as it was.
//
//   engine::PrefsTransaction step(prefs);
//   prefs.SetInt("GameCash", cash - price);
//   prefs.SetInt("UpgradeLevel", level + 1);
//   if (!step.Commit()) ... // nothing was kept; the store reads as before
//
// A step opened inside another joins it. Main thread only, like the store.
#pragma once

#include "engine/prefs/player_prefs.h"

namespace engine {

class PrefsTransaction {
  public:
    // PREFS may be null (no store bound): every call then does nothing and Commit fails.
    explicit PrefsTransaction(PlayerPrefs* prefs);
    ~PrefsTransaction();
    PrefsTransaction(const PrefsTransaction&) = delete;
    PrefsTransaction& operator=(const PrefsTransaction&) = delete;

    // The step began (the store is open and SQLite took it).
    bool Active() const { return _open; }
    // True when every write of the step is in the file (for a joined step: in the outer
    // step, which still has to commit). False, with the writes undone, otherwise.
    bool Commit();

  private:
    PlayerPrefs* _prefs;
    bool _open = false;
};

}  // namespace engine
