#pragma once

#include <QLabel>

struct TOutcomeWords;

// The end of a run, whole, in the picture's place: what happened in bold,
// what the module has now and what to do next, a paragraph each. A screen
// reader reads it as one text.
class TOutcomeArea : public QLabel {
  Q_OBJECT
 public:
  explicit TOutcomeArea(QWidget* parent);

  // Shows the outcome.
  void tell(const TOutcomeWords& words);
  // Hides it and forgets it.
  void forget();
  // The outcome shown, its parts a line each; empty while none is.
  const QString& told() const { return FTold; }

 private:
  QString FTold;
};
