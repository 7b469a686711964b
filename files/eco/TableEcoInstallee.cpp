/*
 * Finds an installed opening table and loads it in the background through one shared future, which
 * the accessors either poll or wait on.
 */
#include "TableEcoInstallee.h"

#include <QFileInfo>
#include <chrono>

namespace dorvalex {

QString CheminTableEcoInstallee()
{
    // French names first; the paths are where Debian's packages put the files.
    for (const char* chemin : {"/usr/share/scid/data/scid_fr.eco", "/usr/share/pgn-extract/eco.pgn"}) {
        const QFileInfo fichier(QString::fromLatin1(chemin));
        if (fichier.isFile() && fichier.isReadable())
            return fichier.filePath();
    }
    return {};
}

TChargementEco::TChargementEco(const QString& chemin, std::function<void()> apresLecture)
{
    if (chemin.isEmpty())
        return;
    // The callback runs before the future is ready: calling Attendre from it would wait forever.
    // Destroying the last copy of the future also waits for the thread.
    FTable = std::async(std::launch::async,
        [chemin, apresLecture = std::move(apresLecture)]() -> std::shared_ptr<const TTableEco> {
            auto table = std::make_shared<const TTableEco>(TTableEco::LireFichier(chemin));
            if (apresLecture)
                apresLecture();
            return table->EstVide() ? nullptr : table;
        }).share();
}

bool TChargementEco::Lue() const
{
    return !FTable.valid() || FTable.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

std::shared_ptr<const TTableEco> TChargementEco::Prete() const
{
    // Lue is also true when no read was started, so valid() must be tested before get().
    return FTable.valid() && Lue() ? FTable.get() : nullptr;
}

std::shared_ptr<const TTableEco> TChargementEco::Attendre() const
{
    return FTable.valid() ? FTable.get() : nullptr;
}

} // namespace dorvalex
