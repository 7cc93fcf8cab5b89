/*
 * Turns the way a run ended into three texts for the operator: what happened, the module's state
 * and the next step. The outcome functions start from the caller's result sentence, or from the
 * port's failure, and add wording from the failure and module-state helpers. Next() puts the
 * shared lead before the last text, while Finish() and Again() hold the two instructions that
 * several endings have in common. Nothing is kept between calls.
 */
#include "OutcomeWords.h"

#include "FailureWords.h"
#include "StepTable.h"
#include "Words.h"

namespace {

// Callers pass the bare instruction; the "Co dalej:" lead is added here once, so it must not be in
// their text.
std::string Next(const std::string& what) { return Fill(Tr("Outcome", "Co dalej: %1"), what); }

std::string Finish() {
  return Tr("Outcome",
            "Podłącz przewód KRT do modułu, naciśnij Dalej i wyjdź z trybu serwisowego w centrali "
            "alarmowej.");
}

std::string Again() {
  return Tr("Outcome", "Naciśnij Powrót i uruchom programowanie jeszcze raz, nie odłączając modułu.");
}

}  // namespace

TOutcomeWords ProgrammedOutcome(const std::string& result, const std::string& version, const TFailure& restart) {
  TOutcomeWords w;
  w.what = result;
  w.module = Fill(Tr("Outcome", "Moduł ma teraz program w wersji %1."), version);
  w.next = Next(Finish());
  // An unconfirmed restart does not undo the result: its text goes on a new line. Its hint comes
  // before the finishing steps, and an empty hint leaves the next step set above.
  if (restart.Kind != TFailureKind::None) {
    w.what += "\n" + ProgrammedButText(restart);
    if (const std::string hint = FailureHint(restart); !hint.empty()) w.next = Next(hint + " " + Finish());
  }
  return w;
}

TOutcomeWords DeclinedOutcome(const std::string& result, const std::string& moduleProgram) {
  TOutcomeWords w;
  w.what = result;
  // Without a program name the sentence that has no place for it is used, so no gap shows.
  w.module =
      moduleProgram.empty()
          ? Tr("Outcome", "Moduł pozostał bez zmian: nic nie wyczyszczono ani nie zapisano.")
          : Fill(Tr("Outcome", "Moduł pozostał bez zmian, z programem %1: nic nie wyczyszczono ani nie zapisano."),
                 moduleProgram);
  w.next = Next(Finish());
  return w;
}

TOutcomeWords ErrorOutcome(const std::string& result, const TFailure& failure) {
  TOutcomeWords w;
  w.what = result;
  // The full stop is added here, so an empty reason must skip the whole addition or a lone stop
  // would remain.
  if (const std::string why = FailureText(failure); !why.empty()) w.what += "\n" + why + ".";
  // The step that failed decides: from a step flagged EraseBegun on the module counts as having no
  // program, otherwise as untouched.
  w.module = ModuleStateText(StepIs(failure.Step, TStepFlag::EraseBegun) ? TLeftOnModule::NoProgram
                                                                         : TLeftOnModule::Untouched);
  const std::string hint = FailureHint(failure);
  // A hint of the failure's own replaces the general advice to try again; the two are not joined.
  w.next = Next(hint.empty() ? Again() : hint);
  return w;
}

TOutcomeWords BrokenOutcome(const std::string& result, TLeftOnModule left) {
  TOutcomeWords w;
  w.what = result;
  // There is no default: a new TLeftOnModule value needs its own case, or module and next stay
  // empty.
  switch (left) {
    case TLeftOnModule::Untouched:
      w.module = ModuleStateText(left);
      w.next = Next(Tr("Outcome",
                       "Naciśnij Powrót, aby zacząć od nowa; jeśli moduł nie będzie teraz programowany, podłącz "
                       "przewód KRT i wyjdź z trybu serwisowego."));
      break;
    case TLeftOnModule::NoProgram:
      w.module = LeftOnModuleText(left);
      w.next = Next(Again());
      break;
    case TLeftOnModule::WholeProgram:
      w.module = LeftOnModuleText(left);
      // The failure is built just to look up its hint: a whole program whose run broke off calls
      // for the same step as an unconfirmed restart.
      w.next = Next(FailureHint(TFailure(TFailureKind::RestartUnconfirmed)));
      break;
  }
  return w;
}

TOutcomeWords PortFailureOutcome(const std::string& port, const TOpenFailure& failure) {
  TOutcomeWords w;
  w.what = SentenceStart(PortOpenFailureText(port, failure.reason));
  w.module = Tr("Outcome", "Program modułu nie został naruszony: nic nie wysłano.");
  // This hint may be empty; the separating space is then left out.
  std::string next = OpenFailureHint(failure.kind);
  next += (next.empty() ? "" : " ") +
          Tr("Outcome", "Naciśnij Dalej, aby sprawdzić port ponownie, albo wybierz inny port z listy.");
  w.next = Next(next);
  return w;
}
