/*
 * Shows a run on a plain console: steps as lines, writing and erasing as one line rewritten in
 * place, and the question with its answer. FOpenLine and FOpenWidth remember a rewritten line that
 * has no line end yet; finishLine must close it before other text, or the two would run together.
 * FCurText keeps the latest caption, both to drop repeats and to be extended by the module's
 * identity or an error prefix. Quiet mode silences everything except a question that an operator
 * can answer.
 */
#include "ConsoleView.h"

#include "Console.h"
#include "ParentChannel.h"

#include <iostream>

#include "ProgressWords.h"
#include "Words.h"

// An empty caption means that the step stays on the current panel; showStep then prints nothing.
std::string StepCaption(TStepCode code) {
  if (code == TStepCode::FinishedOrDeclined) code = TStepCode::PagePlugKrt;
  if (code == TStepCode::EraseDone) return EraseDoneCaption();
  const TPanel panel = StepInfo(code).Panel;
  return panel == TPanel::Current ? std::string() : PanelCaption(panel);
}

TConsoleView::TConsoleView(TAnswer answer, bool quiet, std::size_t packageBytes)
    : FAnswer(answer), FQuiet(quiet), FTerminal(StdoutIsTerminal()), FPackageBytes(packageBytes) {}

void TConsoleView::finishLine() {
  if (FOpenLine) std::cout << "\n" << std::flush;
  FOpenLine = false;
}

void TConsoleView::print(const std::string& line) {
  if (FQuiet) return;
  finishLine();
  std::cout << line << "\n" << std::flush;
}

namespace {

// Characters, not bytes: the captions have Polish letters.
std::size_t Utf8Length(const std::string& text) {
  // Each UTF-8 character has exactly one byte that is not of the form 10xxxxxx, and those are
  // counted: "ł" is the bytes C5 82, so its length is 1.
  std::size_t length = 0;
  for (const char c : text) length += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return length;
}

}  // namespace

void TConsoleView::overwrite(const std::string& line) {
  if (FQuiet) return;
  // Spaces wipe what a longer line before left: no escape sequence, which
  // not every console reads.
  const std::size_t width = Utf8Length(line);
  // After an open line of 60 characters, one of 55 is followed by 5 spaces.
  std::cout << "\r" << line << std::string(FOpenLine && FOpenWidth > width ? FOpenWidth - width : 0, ' ') << std::flush;
  FOpenLine = true;
  FOpenWidth = width;
}

void TConsoleView::showStep(TStepCode code) {
  if (code == TStepCode::Broken || code == TStepCode::Error) {
    // The prefix goes before the step under way, so the line tells where the run stopped.
    FCurText = (code == TStepCode::Broken ? BrokenPrefix() : ErrorPrefix()) + FCurText;
    print(FCurText);
    return;
  }
  if (code == TStepCode::PrepareWriting) FPace.start(TWritingPace::TClock::now());
  if (code == TStepCode::Restart) return;  // the progress line has said 100%
  // The manual steps come after the run's result, which the front end says.
  if (code == TStepCode::FinishedOrDeclined || code == TStepCode::PagePlugKrt) return;
  const std::string caption = StepCaption(code);
  if (caption.empty() || caption == FCurText) return;
  FCurText = caption;
  print(caption);
}

void TConsoleView::showProgress(int percent) {
  if (percent == FShownPercent) return;
  FShownPercent = percent;
  const std::string share = WritingDone(percent);
  if (!FTerminal) {
    print(share);
    return;
  }
  const int width = 30;
  // `percent` must lie within 0 to 100, or a count of characters would go negative and wrap to a
  // huge size. At 50 the bar has 15 marks and 15 spaces.
  const int filled = percent * width / 100;
  const std::size_t written = FPackageBytes * static_cast<std::size_t>(percent) / 100;
  std::string bar = "[" + std::string(static_cast<std::size_t>(filled), '#') +
                    std::string(static_cast<std::size_t>(width - filled), ' ') + "] " + std::to_string(percent) +
                    "%  " + std::to_string(written) + "/" + std::to_string(FPackageBytes) + " B";
  if (const auto left = FPace.left(TWritingPace::TClock::now(), percent, 100))
    bar += "  " + TimeLeftText(static_cast<std::int64_t>(left->count()));
  overwrite(bar);
  if (percent == 100) finishLine();
}

void TConsoleView::setEraseGauge(std::uint32_t elapsedMs) {
  if (!FTerminal) return;
  overwrite(PanelCaption(TPanel::Erase) + " " + std::to_string(elapsedMs / 1000) + " s / " +
            std::to_string(StepInfo(TStepCode::EraseMemory).Timing.LimitMs / 1000) + " s");
}

void TConsoleView::appendIdent(const std::string& identText) {
  FCurText += " " + identText;
  print(FCurText);
}

bool TConsoleView::askConfirmation(const TJudgement& judgement) {
  std::string text = VersionQuestion(judgement);
  for (char& c : text)
    if (c == '\r') c = '\n';
  finishLine();
  // With quiet set, the question still appears when someone must answer it; a ready answer or a
  // missing terminal leaves it unprinted.
  const bool interactive = FAnswer == TAnswer::Ask && StdinIsTerminal();
  if (!FQuiet || interactive) std::cout << text << "\n";
  bool yes = false;
  // Without an FPackageNewer to call, the answer is No.
  if (FAnswer == TAnswer::IfNewer) {
    // The question was worded by the run's judgement: the answer follows it.
    yes = FPackageNewer && FPackageNewer();
    if (!FQuiet)
      std::cout << (yes ? Tr("VornFlash", "Tak (--only-if-newer: pakiet jest nowszy)")
                        : Tr("VornFlash", "Nie (--only-if-newer: pakiet nie jest nowszy)"))
                << "\n";
  } else if (FAnswer != TAnswer::Ask) {
    yes = FAnswer == TAnswer::Yes;
    if (!FQuiet) std::cout << (yes ? Tr("VornFlash", "Tak (--yes)") : Tr("VornFlash", "Nie (--no)")) << "\n";
  } else if (interactive) {
    std::string answer;
    AskOperator(Tr("VornFlash", "[t/n] "), answer);
    // Only the first character counts, and an empty line means No.
    yes = !answer.empty() && (answer[0] == 't' || answer[0] == 'T' || answer[0] == 'y' || answer[0] == 'Y');
  } else if (!FQuiet) {
    std::cout << Tr("VornFlash", "Nie (brak terminala do pytania; użyj --yes)") << "\n";
  }
  std::cout << std::flush;
  return yes;
}
