/*
 * Checks that a run's input can be recorded as a script and played back. A Recorder writes a
 * header of comments when it is made and then a line for each event as it arrives; Finish adds a
 * quit at the last frame, unless one was recorded or no frame ran. The header carries the command
 * line and the text of small save files, from which ReadRecordingHeader rebuilds the run, while
 * InputScript::Parse reads the events from the same text. Some tests call these parts directly,
 * and others start the program to record, replay and compare traces.
 */
#include "app/Recorder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/InputScript.h"
#include "platform/base/Files.h"

#include "support/TestSupport.h"

using app::CommandLine;
using app::InputEvent;
using app::InputScript;
using app::Recorder;
using testsupport::TempDir;

namespace {

// A file that cannot be read becomes "<missing>", which is easy to spot in a failed comparison
// and, being no input line, makes Parse throw.
std::string Read(const std::string& path) {
  return platform::Files::ReadAllText(path).value_or("<missing>");
}

TEST(RecorderLines, EveryEventReadsBackAsTheSameEvent) {
  // Fractions that are not exact in binary must come back as the same float.
  const std::vector<std::string> lines{
      "1 down 0.5 0.5",      "1 up 0.1 0.7", "2 down 0 1 3", "2 down 1 0",
      "3 up 0.33333334 0 3", "3 up 0.5 0.5", "4 focus lost", "4 focus gained",
      "5 dt 0.016666668",    "6 dt 0",       "9 quit"};
  std::string script;
  for (const std::string& line : lines) script += line + "\n";
  const std::vector<InputEvent> events = InputScript::Parse(script, "x").Events();
  ASSERT_EQ(events.size(), lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(app::InputLine(events[i]), lines[i]);
}

TEST(RecorderHeader, IsAllCommentsNamingTheReplayAndTheSaveTheRunBeganWith) {
  TempDir save;
  save.Write("Prog/SData.json", R"({"Level":0,"PassThrough":2})");
  // Big enough that the header gives its size in place of its contents.
  save.Write("Big.bin", std::string(5000, 'x'));
  // A name with a line break would end the comment and become an input line.
  save.Write("odd\n1 down 0.5 0.5", "{}");
  // The data path holds a line break followed by "2 quit", which would be an input line by itself.
  // In the header the break becomes "?", and quotes keep the path with its spaces one argument.
  // The file given to --record comes back as --input, since the replay reads what this run writes.
  CommandLine cl = CommandLine::Parse({"--data", "/games/my data\n2 quit", "--seed", "7", "--dt",
                                       "0.015625", "--scene", "Drill1", "--platform", "ios",
                                       "--autoplay", "--record", "/tmp/bug.txt"});
  const std::string header = app::RecordingHeader(cl, save.String());

  // Had a line break survived in the data path or in the save's name, the text after it would
  // stand on its own line and be parsed as input.
  EXPECT_TRUE(InputScript::Parse(header, "header").Events().empty()) << header;
  for (const char* part :
       {"toyfactory --headless --trace --data '/games/my data?2 quit' --scene Drill1 --seed 7 "
        "--dt 0.015625 --platform ios --autoplay --save-dir SAVE --input /tmp/bug.txt\n",
        "# save Prog/SData.json {\"Level\":0,\"PassThrough\":2}\n",
        "# save Big.bin (5000 bytes, not shown)\n", "# save odd?1 down 0.5 0.5 {}\n"})
    EXPECT_NE(header.find(part), std::string::npos) << part << " not in\n" << header;

  // Nothing made a folder "none", so the header has to say in words that there was no save.
  const std::string fresh = app::RecordingHeader(cl, (save.Path() / "none").string());
  EXPECT_NE(fresh.find("the run began without a save"), std::string::npos) << fresh;
}

TEST(Recorder, WritesEachEventAtItsFrameAndEndsWithTheQuitOfTheLastFrame) {
  TempDir dir;
  const std::string file = (dir.Path() / "rec.txt").string();
  CommandLine cl = CommandLine::Parse({"--save-dir", (dir.Path() / "save").string()});
  {
    Recorder recorder(file, cl);
    recorder.Pointer(3, {platform::PointerEvent::Kind::Down, 0.25f, 0.75f, 0});
    recorder.Focus(5, false);
    // The break inside the note must turn into "?", or "7 down" would become an event of the
    // replay.
    recorder.Note(5, "the data was reloaded\n7 down");
    recorder.Pointer(6, {platform::PointerEvent::Kind::Up, 0.25f, 0.75f, 0});
    // Written as it happens: a crash now leaves these lines.
    const std::vector<InputEvent> sofar = InputScript::Parse(Read(file), file).Events();
    // The down, the focus loss and the up; the note is a comment and does not count.
    EXPECT_EQ(sofar.size(), 3u);
    recorder.Finish(40);
    EXPECT_TRUE(recorder.Written());
  }
  const std::string text = Read(file);
  EXPECT_NE(text.find("\n3 down 0.25 0.75\n5 focus lost\n# after frame 5: the data was reloaded?7 "
                      "down\n6 up 0.25 0.75\n40 quit\n"),
            std::string::npos)
      << text;
  // The same three events and the "40 quit" that Finish added.
  EXPECT_EQ(InputScript::Parse(text, file).Events().size(), 4u);
}

// Frame 12 gets a quit, then a focus loss, then Finish. The last two leave no line, so the
// recording holds a single event. Finish(0) stands for a run without frames: it writes no quit,
// and a "0 quit" could not be read back, as frame numbers start at 1.
TEST(Recorder, AQuitOfTheInputEndsTheRecordingAndARunWithoutFramesHasNoQuit) {
  TempDir dir;
  CommandLine cl = CommandLine::Parse({"--save-dir", (dir.Path() / "save").string()});
  const std::string quits = (dir.Path() / "quits.txt").string();
  {
    Recorder recorder(quits, cl);
    InputEvent quit;
    quit.kind = InputEvent::Kind::Quit;
    recorder.Record(12, quit);
    recorder.Focus(12, false);
    recorder.Finish(12);
  }
  const std::vector<InputEvent> events = InputScript::Parse(Read(quits), quits).Events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(app::InputLine(events[0]), "12 quit");

  const std::string none = (dir.Path() / "none.txt").string();
  // The unnamed recorder is destroyed at the end of this statement, before its file is read.
  Recorder(none, cl).Finish(0);
  EXPECT_TRUE(InputScript::Parse(Read(none), none).Events().empty());
}

TEST(Recorder, AFileThatCannotBeWrittenIsReportedNamingIt) {
  TempDir dir;
  CommandLine cl = CommandLine::Parse({"--save-dir", (dir.Path() / "save").string()});
  const std::string missing = (dir.Path() / "no/such/dir/rec.txt").string();
  try {
    // The constructor itself has to throw, so a bad path is known before there is an event to
    // lose.
    Recorder recorder(missing, cl);
    ADD_FAILURE() << "wrote into a missing directory";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find(missing), std::string::npos) << e.what();
  }
  // The skip returns from the test, but the missing directory has been checked by then.
  if (!std::filesystem::exists("/dev/full"))
    GTEST_SKIP() << "no /dev/full to stand for a full disk";
  try {
    // /dev/full can be opened, but writes to it fail for lack of space. Opening the file is
    // therefore not proof enough: the constructor has to push the header out and check the result,
    // since text still waiting in a buffer would hide the failure.
    Recorder full("/dev/full", cl);
    ADD_FAILURE() << "the header went to a full disk without a word";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("/dev/full"), std::string::npos) << e.what();
  }
}

// A recorded run replayed from its recording alone, headless, gives the recorded run's trace;
// the recording takes the run's frame limit as its quit.
TEST(RecorderRun, TheRecordingReplaysToTheSameTrace) {
  TempDir dir;
  const std::string script = dir.Write("holds.txt",
                                       "# the start tap, two holds on two fingers, a focus loss\n"
                                       "10 down\n11 up\n20 down 0.3 0.7\n20 down 0.6 0.7 2\n"
                                       "60 up 0.3 0.7\n61 up 0.6 0.7 2\n90 focus lost\n"
                                       "95 focus gained\n160 down\n230 up\n");
  dir.Write("save/Prog/SData.json", R"({"Level":0,"PassThrough":0})");
  const std::string recording = (dir.Path() / "rec.txt").string();
  const std::string data = std::string(TF_SOURCE_DIR) + "/data";
  // The step is 1/64 of a second, which is exact in binary, so 300 frames make 4.6875 seconds.
  const std::vector<std::string> common{"--headless", "--trace", "--data", data,
                                        "--scene",    "Drill1",  "--dt",   "0.015625"};
  std::vector<std::string> recorded = common;
  // Only the recorded run gets --frames. Its limit becomes the "300 quit" line, which then ends
  // the replay.
  recorded.insert(recorded.end(), {"--save-dir", (dir.Path() / "save").string(), "--input", script,
                                   "--frames", "300", "--record", recording});
  const testsupport::ProcessResult first = testsupport::RunToyfactory(recorded);
  ASSERT_EQ(first.exitCode, 0) << first.err;
  // Two traces could also be equal because the input did nothing in either, so the drill must have
  // reacted before they are compared.
  ASSERT_NE(first.out.find("raise DrillSpinStart"), std::string::npos)
      << "no hold reached the drill";

  const std::string text = Read(recording);
  EXPECT_NE(text.find("# save Prog/SData.json {\"Level\":0,\"PassThrough\":0}\n"),
            std::string::npos)
      << text;
  // Events of one frame keep their order, and only the second finger needs its pointer number.
  EXPECT_NE(text.find("\n20 down 0.3 0.7\n20 down 0.6 0.7 2\n"), std::string::npos) << text;
  // The script's bare "230 up" is recorded with the default place filled in.
  EXPECT_NE(text.find("\n230 up 0.5 0.5\n300 quit\n"), std::string::npos) << text;

  std::vector<std::string> replay = common;
  // The replay gets a save folder of its own, so it does not start from whatever the first run
  // left in "save".
  replay.insert(replay.end(),
                {"--save-dir", (dir.Path() / "replay").string(), "--input", recording});
  const testsupport::ProcessResult again = testsupport::RunToyfactory(replay);
  ASSERT_EQ(again.exitCode, 0) << again.err;
  EXPECT_EQ(again.out, first.out);
}

// --replay FILE: the recording alone, moved anywhere, replays with the command line and the
// save its header names to the recorded run's trace.
TEST(RecorderRun, ReplayRunsTheHeadersCommandLineOnTheSaveItNames) {
  TempDir dir;
  const std::string script = dir.Write("taps.txt", "10 down\n11 up\n40 down\n90 up\n");
  dir.Write("save/Prog/SData.json", R"({"Level":0,"PassThrough":4})");
  const std::string recording = (dir.Path() / "rec.txt").string();
  const testsupport::ProcessResult first = testsupport::RunToyfactory(
      {"--headless", "--trace", "--data", std::string(TF_SOURCE_DIR) + "/data", "--save-dir",
       (dir.Path() / "save").string(), "--input", script, "--frames", "150", "--record",
       recording});
  ASSERT_EQ(first.exitCode, 0) << first.err;
  const std::string moved = (dir.Path() / "elsewhere.txt").string();
  // The header's --input still names the old path, where nothing is left after the rename, so the
  // replay has to take its events from the file it is given.
  std::filesystem::rename(recording, moved);
  // Data path and save are not passed, so they have to come from the header; the frame limit comes
  // back as the recorded quit.
  const testsupport::ProcessResult again = testsupport::RunToyfactory({"--replay", moved});
  ASSERT_EQ(again.exitCode, 0) << again.err;
  EXPECT_EQ(again.out, first.out);
}

TEST(RecorderHeader, ReadingBackRefusesAHeaderThatCannotBeReplayedAsItIs) {
  const std::string replay = "#   toyfactory --headless --trace --save-dir SAVE --input r.txt\n";
  // The field what labels the case when it fails, text is the header to read, and said is how the
  // message must begin.
  const struct {
    const char* what;
    std::string text, said;
  } cases[] = {
      {"no replay line", "# save Prog/SData.json {}\n1 quit\n",
       "r.txt: no \"#   toyfactory\" replay line in its header"},
      {"an unclosed quote", "#   toyfactory --data '/a b\n",
       "r.txt: its replay line has an unclosed quote"},
      {"a save leaving its folder", replay + "# save ../../etc/x {}\n",
       "r.txt: its save \"../../etc/x\" is no file inside a save folder"},
      {"an absolute save path", replay + "# save /etc/x {}\n",
       "r.txt: its save \"/etc/x\" is no file inside a save folder"},
      {"a flag that writes a file", "#   toyfactory --headless --screenshot /home/x/.profile@1\n",
       "r.txt: its replay line has \"--screenshot\", which a replay does not take"},
      {"a save not shown", replay + "# save Prog/SData.json (9000 bytes, not shown)\n",
       "r.txt: its save \"Prog/SData.json\" is not in it (9000 bytes, not shown)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      app::ReadRecordingHeader(c.text, "r.txt");
      ADD_FAILURE() << "read";
    } catch (const std::invalid_argument& e) {
      // With position 0, rfind can match only at the very start, so the message must begin with
      // c.said and may go on after it.
      EXPECT_EQ(std::string(e.what()).rfind(c.said, 0), 0u) << e.what();
    }
  }
  // The quoting is the shell's: '/a b' is one quoted piece, \' a bare quote and 'c' another piece,
  // which join into the single argument /a b'c. SAVE comes back as that literal word.
  const app::RecordedRun run = app::ReadRecordingHeader(
      "#   toyfactory --data '/a b'\\''c' --save-dir SAVE\n# save Prog/SData.json {\"Level\":1}\n",
      "r.txt");
  EXPECT_EQ(run.args, (std::vector<std::string>{"--data", "/a b'c", "--save-dir", "SAVE"}));
  ASSERT_EQ(run.saves.size(), 1u);
  EXPECT_EQ(run.saves[0].second, "{\"Level\":1}");
}

TEST(RecorderRun, ARecordingThatCannotBeWrittenStopsTheRunBeforeItStarts) {
  TempDir dir;
  // The folder "missing" is not created, so the recording cannot be opened.
  const std::string recording = (dir.Path() / "missing/rec.txt").string();
  const testsupport::ProcessResult run = testsupport::RunToyfactory(
      {"--headless", "--trace", "--data", std::string(TF_SOURCE_DIR) + "/data", "--save-dir",
       (dir.Path() / "save").string(), "--frames", "5", "--record", recording});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find(recording), std::string::npos) << run.err;
  // No scene load in the trace means the recorder is made before the game starts, so the run does
  // not play on without its recording.
  EXPECT_EQ(run.out.find("scene load"), std::string::npos) << run.out;
}

}  // namespace
