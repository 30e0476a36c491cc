#pragma once

#include "document/Etikett.h"

#include <functional>

class QWidget;

// The answer of the stock dialog that New shows.
struct StockChoice
{
    enum class Outcome { Cancelled, Chosen, OpenInstead };
    Outcome outcome = Outcome::Cancelled;
    // The stock picked, for Chosen.
    TEtikett stock;
};

// Asks the user for the stock of a new document. |offerOpen| shows the
// "Open..." button (only the first New of a run); |centreOver| is the main
// window the dialog is centred over.
using StockChooser = std::function<StockChoice(bool offerOpen, QWidget &centreOver)>;
