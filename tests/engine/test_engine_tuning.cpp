// The tuner's two ends: the positions file it reads and the weights file it writes.
#include "MasterWeightsTuned.h"
#include "TuningPositions.h"
#include "WeightsFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace dorvalex::engine;
using namespace dorvalex::engine::tuning;

class TestEngineTuning : public QObject
{
    Q_OBJECT
private slots:
    void weightsFileIsTheTunersOwn();
    void positionsAreRead();
};

// The file in the tree reads back as the tuner writes it: the tuner's list of fields follows
// the weights' layout, and the file was not reshaped by hand.
void TestEngineTuning::weightsFileIsTheTunersOwn()
{
    QFile file(QStringLiteral(DORVALEX_WEIGHTS_HEADER));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromStdString(WeightsHeader(TunedMasterWeights)), QString::fromUtf8(file.readAll()));
}

void TestEngineTuning::positionsAreRead()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("positions.txt");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1;35\n"
               "8/8/8/8/8/8/8/8/8 w - - 0 1;0\n" // nine ranks
               "4k3/8/8/8/8/8/8/4K3 w - - 0 1;many\n"
               "4k3/8/8/8/8/8/8/4KQ2 w - - 0 1;-12\n");
    file.close();
    int rejected = 0;
    const std::vector<TTuningPosition> positions = ReadTuningPositions(path.toStdString(), rejected);
    QCOMPARE(rejected, 2);
    QCOMPARE(int(positions.size()), 2);
    QCOMPARE(positions[0].sideToMove, int(Dark));
    QCOMPARE(positions[0].score, 35);
    QCOMPARE(positions[0].pieces[Light][Pawn], Bit(36) | (RowMask(6) & ~Bit(52)));
    QCOMPARE(positions[1].pieces[Light][Queen], Bit(61));
    QCOMPARE(positions[1].score, -12);
}

QTEST_GUILESS_MAIN(TestEngineTuning)
#include "test_engine_tuning.moc"
