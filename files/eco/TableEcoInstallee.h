#pragma once

#include "TableEco.h"

#include <QString>
#include <functional>
#include <future>
#include <memory>

namespace dorvalex {

// The opening names installed with the system: Scid's French table (scid-data), else
// pgn-extract's English one; an empty string when neither is installed.
QString CheminTableEcoInstallee();

// A table read once, on a thread of its own, so that nobody waits for it at start-up. The
// table is shared, read-only, by whoever asks for it once it is ready.
class TChargementEco
{
public:
    // Starts reading the file; an empty path gives no table. apresLecture, when given, is
    // called on the reading thread once the table is read, just before Prete gives it.
    explicit TChargementEco(const QString& chemin, std::function<void()> apresLecture = {});

    // Whether there is a table to wait for.
    bool Prevue() const { return FTable.valid(); }
    // Whether the read is over (and Prete is final).
    bool Lue() const;
    // The table if it has been read; null while it is being read, and when there is none.
    std::shared_ptr<const TTableEco> Prete() const;
    // The table, waiting for the end of the read if need be; null when there is none.
    std::shared_ptr<const TTableEco> Attendre() const;

private:
    std::shared_future<std::shared_ptr<const TTableEco>> FTable;
};

} // namespace dorvalex
