#pragma once

#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "BenchTile.h"

// One tile of the bench, large enough to be read across a bench: its
// number, adapter and port, its state in words on green, red or the
// working colour, the share written and the time left, the module's
// versions before and after, what went wrong and what to do, and what the
// tile counted; Start and Stop of its own.
class TBenchTileView : public QFrame {
 public:
  explicit TBenchTileView(QWidget* parent = nullptr);

  // Shows the tile as it is at `now`; `running` when its run goes on.
  void show(const TBenchTile& tile, bool running, TBenchTile::TClock::time_point now);

  QLabel *Number, *Adapter, *State, *Detail, *Versions, *TimeLeft, *Figures;
  QProgressBar* Progress;
  QPushButton *Start, *Stop;
};

// The tile's background for its state: green where its last module was
// handled as the rule says, red where something went wrong, the working
// colour while a module is in its run's hands, grey otherwise.
QColor TileColour(TTileState state);
// The tile's state in words.
QString TileStateText(const TBenchTile& tile);
