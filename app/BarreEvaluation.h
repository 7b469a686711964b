#pragma once

#include "Evaluation.h"

#include <QWidget>

namespace dorvalex {

// A narrow vertical bar beside the board: its white part is White's winning chances
// (ChancesBlancs), on White's side of the board, and the evaluation's text is written small
// at the end of the side that stands better.
class TBarreEvaluation : public QWidget
{
    Q_OBJECT
public:
    explicit TBarreEvaluation(QWidget* parent = nullptr);

    static constexpr int Largeur = 34;

    void SetEvaluation(const TEvaluation& evaluation);
    const TEvaluation& Evaluation() const { return FEvaluation; }
    // White at the top: the board is turned round.
    void SetBlancsEnHaut(bool value);
    bool BlancsEnHaut() const { return FBlancsEnHaut; }
    // The white part's share of the height, 0..1.
    double PartBlanche() const;
    // The text written in the bar: the evaluation's, shortened for a mate ("#3", "-#3", and
    // "1-0" or "0-1" once it is on the board).
    QString TexteCourt() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TEvaluation FEvaluation;
    bool FBlancsEnHaut = false;
};

} // namespace dorvalex
