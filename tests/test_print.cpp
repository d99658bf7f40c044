// Printing: the printer device (status byte, job stream, spooler) in process,
// and File / Print driven through the real program.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/platform.h"
#include "platform/printer.h"
#include "platform/raster.h"
#include "shell/global.h"
#include "shell/print.h"
#include "tests/support/drawn_text.h"
#include "tests/support/headless.h"
#include "tests/support/session.h"

#include <unistd.h>

namespace {

// Each test sets the environment it needs; the device re-reads it.
struct PrinterDevice : ::testing::Test {
    std::string saved_path = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
    void SetUp() override
    {
        platform_test_reset();
        for (const char* v : {"KORVELIN_PRINTER", "KORVELIN_PRINTER_STATUS", "LPDEST", "PRINTER"})
            unsetenv(v);
        printer_test_reset();
    }
    void TearDown() override
    {
        printer_test_reset();
        setenv("PATH", saved_path.c_str(), 1);
        for (const char* v : {"KORVELIN_PRINTER", "KORVELIN_PRINTER_STATUS"}) unsetenv(v);
    }
};

TEST_F(PrinterDevice, StatusSequenceFollowsTheClockAndTheQueryCount)
{
    setenv("KORVELIN_PRINTER_STATUS", "0x10*25s, 0x28*2, 0*500ms, 0x90", 1);
    printer_test_reset();
    EXPECT_EQ(printer_status(0), 0x10); // the clock starts here
    platform_test_advance_ms(24800);
    EXPECT_EQ(printer_status(0), 0x10);
    platform_test_advance_ms(400);
    EXPECT_EQ(printer_status(0), 0x28); // first of two queries
    platform_test_advance_ms(5000);
    EXPECT_EQ(printer_status(0), 0x28); // a count ignores time
    EXPECT_EQ(printer_status(0), 0x00);
    platform_test_advance_ms(600);
    EXPECT_EQ(printer_status(0), 0x90);
    platform_test_advance_ms(100000);
    EXPECT_EQ(printer_status(0), 0x90); // the last item holds
    EXPECT_EQ(printer_status(1), 0x30); // no second port
}

TEST_F(PrinterDevice, BadSequenceFallsBackToTheDevice)
{
    std::string dir = make_temp_dir("prn");
    setenv("KORVELIN_PRINTER", (dir + "/out").c_str(), 1);
    for (const char* bad : {"0x10*", "abc", "0x10,,0x90", "300", "0x10*5x"}) {
        setenv("KORVELIN_PRINTER_STATUS", bad, 1);
        printer_test_reset();
        EXPECT_EQ(printer_status(0), 0x90) << bad;
    }
}

TEST_F(PrinterDevice, FileDeviceReceivesEachJobAppendedUntranslated)
{
    std::string dir = make_temp_dir("prn");
    std::string out = dir + "/lpt1";
    setenv("KORVELIN_PRINTER", out.c_str(), 1);
    EXPECT_EQ(printer_status(0), 0x90); // can be created
    EXPECT_FALSE(file_exists(out));     // asking does not create it
    ASSERT_EQ(printer_write("a\n", 2), 1);
    ASSERT_EQ(printer_putc('\r'), 1);
    ASSERT_EQ(printer_flush(), 1);
    EXPECT_EQ(read_file(out), "a\n\r"); // flushed: already there
    ASSERT_EQ(printer_putc('\f'), 1);
    ASSERT_EQ(printer_close(), 1);
    ASSERT_EQ(printer_write("b", 1), 1);
    ASSERT_EQ(printer_close(), 1);
    EXPECT_EQ(read_file(out), std::string("a\n\r\fb"));
}

TEST_F(PrinterDevice, MissingOrUnwritableDeviceIsOff)
{
    std::string dir = make_temp_dir("prn");
    for (std::string path : {dir + "/no/such/dir/lpt1", dir}) {
        setenv("KORVELIN_PRINTER", path.c_str(), 1);
        EXPECT_EQ(printer_status(0), 0x30) << path;
        EXPECT_EQ(printer_write("x", 1), 0) << path;
        printer_close();
    }
}

// A stand-in spooler on PATH: lpstat reports destination q1, enabled unless
// a file "disabled" exists; lp records its arguments and its input.
std::string fake_spooler(bool with_destination)
{
    std::string dir = make_temp_dir("spool");
    std::string lpstat = "#!/bin/sh\n"
                         "d=$(dirname \"$0\")\n"
                         "case \"$1\" in\n";
    lpstat += with_destination ? "  -d) echo 'system default destination: q1' ;;\n"
                               : "  -d) echo 'no system default destination' ;;\n";
    lpstat += "  -p) [ \"$2\" = q1 ] || exit 1\n"
              "      if [ -e \"$d/disabled\" ]; then echo \"printer q1 disabled since now -\";\n"
              "      else echo \"printer q1 is idle.  enabled since now\"; fi ;;\n"
              "esac\n";
    write_file(dir + "/lpstat", lpstat);
    write_file(dir + "/lp",
               "#!/bin/sh\nd=$(dirname \"$0\")\necho \"$@\" > \"$d/args\"\ncat > \"$d/job\"\n");
    chmod((dir + "/lpstat").c_str(), 0755);
    chmod((dir + "/lp").c_str(), 0755);
    setenv("PATH", (dir + ":/usr/bin:/bin").c_str(), 1);
    return dir;
}

TEST_F(PrinterDevice, SpoolerStatusFromItsDestination)
{
    // The spooler is asked at most once a second.
    auto later = [] { platform_test_advance_ms(1100); };
    std::string dir = fake_spooler(true);
    EXPECT_EQ(printer_status(0), 0x90);
    write_file(dir + "/disabled", "");
    EXPECT_EQ(printer_status(0), 0x90); // the answer of a moment ago
    later();
    EXPECT_EQ(printer_status(0), 0x00);
    setenv("LPDEST", "elsewhere", 1); // unknown to lpstat
    later();
    EXPECT_EQ(printer_status(0), 0x30);
    unsetenv("LPDEST");

    fake_spooler(false);
    later();
    EXPECT_EQ(printer_status(0), 0x30); // no destination
    setenv("PATH", make_temp_dir("empty").c_str(), 1);
    later();
    EXPECT_EQ(printer_status(0), 0x30); // no spooler at all
}

TEST_F(PrinterDevice, SpoolerJobIsOneTextLpProcess)
{
    std::string dir = fake_spooler(true);
    ASSERT_EQ(printer_write("line 1\n", 7), 1);
    ASSERT_EQ(printer_putc('\r'), 1);
    ASSERT_EQ(printer_flush(), 1);
    ASSERT_EQ(printer_putc('\f'), 1);
    ASSERT_EQ(printer_close(), 1);
    EXPECT_EQ(read_file(dir + "/job"), "line 1\n\r\f");
    EXPECT_EQ(read_file(dir + "/args"), "-s -o document-format=text/plain -d q1\n");
}

TEST_F(PrinterDevice, SpoolerThatFailsIsReported)
{
    std::string dir = fake_spooler(true);
    write_file(dir + "/lp", "#!/bin/sh\ncat > /dev/null\nexit 1\n");
    ASSERT_EQ(printer_write("x\n", 2), 1);
    EXPECT_EQ(printer_close(), 0);
}

// --- File / Print in the real program ------------------------------------------

// A one-compound database in `dir` whose references are `ref`: the sample
// manganese oxide with other references.
void make_database(const std::string& dir, const std::string& ref)
{
    std::string src = dir + "/src", comp = src + "/01-mno";
    ASSERT_EQ(mkdir(src.c_str(), 0755), 0);
    ASSERT_EQ(mkdir(comp.c_str(), 0755), 0);
    std::string data = std::string(KORVELIN_SOURCE_DIR) + "/data/01-mno/";
    for (const char* f : {"record", "mno.c0", "mno.m1"})
        write_file(comp + "/" + f, read_file(data + f));
    write_file(comp + "/mno.ref", ref);
    std::string cmd = std::string("'") + KORVELIN_BIN_DIR + "/dbm' build '" + src + "' '" + dir +
                      "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
}

// Menus open with a click on their title (File x 30, Search 85, Window 145,
// Help 200 on the bar), then the option's hot letter chooses.
// Browse, take the only compound and its only phase, show the references in
// pane 1 and ask for printing.
const char* SEARCH_AND_PRINT =
    "wait 40\n"
    "click 85 5\nwait 3\nkey b\nwait 5\nkey Enter\nwait 5\nkey Enter\nwait 10\n"
    "click 145 5\nwait 3\nkey r\nwait 3\n"
    "click 30 5\nwait 3\nkey p\nwait 3\nshot ask.png\nkey Enter\n";

struct PrintRun {
    std::string dir;
    RunResult s;
    std::string job() const
    {
        return file_exists(dir + "/lpt1") ? read_file(dir + "/lpt1") : "<no job>";
    }
    Shot shot(const char* name) const { return read_shot(dir + "/" + name); }
};

PrintRun print_run(const std::string& ref, const std::string& script,
                   const std::string& status = "")
{
    PrintRun r;
    r.dir = make_temp_dir("print");
    make_database(r.dir, ref);
    std::map<std::string, std::string> env = {{"KORVELIN_PRINTER", r.dir + "/lpt1"}};
    if (!status.empty()) env["KORVELIN_PRINTER_STATUS"] = status;
    r.s = run_script(r.dir, script, env);
    return r;
}

// The message line of a dialog as it must read: `text` in black at (251, 212),
// and nothing more up to x 420.
bool message_reads(const Shot& s, const char* text)
{
    return text_reads(s, 251, 212, text, BLACK, 169);
}
bool printer_icon(const Shot& s)
{
    return s.ok() && s.count(207, 207, 238, 238, 8) > 100 && s.count(207, 207, 238, 238, 15) > 30 &&
           s.at(215, 222) == 10; // the green lamp
}

TEST(Print, ThreeLinesEachWithACarriageReturnThenOneFormFeed)
{
    PrintRun r =
        print_run("one\ntwo\nthree\n", std::string(SEARCH_AND_PRINT) + "wait 10\nshot done.png\n");
    EXPECT_EQ(r.s.status, 2) << r.s.err;
    Shot ask = r.shot("ask.png");
    EXPECT_TRUE(printer_icon(ask));
    EXPECT_TRUE(message_reads(ask, "Print current window?"));
    EXPECT_EQ(r.job(), "one\n\rtwo\n\rthree\n\r\f");
    EXPECT_FALSE(printer_icon(r.shot("done.png")));
}

TEST(Print, LastLineWithoutLineFeedGetsACarriageReturnOnly)
{
    PrintRun r = print_run("one\ntwo\nthree", std::string(SEARCH_AND_PRINT) + "wait 10\n");
    EXPECT_EQ(r.job(), "one\n\rtwo\n\rthree\r\f");
}

TEST(Print, CancelPrintsNothing)
{
    std::string script = SEARCH_AND_PRINT;
    script.replace(script.rfind("key Enter"), 9, "key x\nkey Esc"); // other keys are dropped
    PrintRun r = print_run("one\n", script + "\nwait 10\nshot done.png\n");
    EXPECT_EQ(r.job(), "<no job>");
    EXPECT_FALSE(printer_icon(r.shot("done.png")));
}

TEST(Print, MouseOnTheButtonsAndAKeyAfterTheClick)
{
    // The script's SEARCH_AND_PRINT ends with Enter; here the mouse answers.
    std::string ask = SEARCH_AND_PRINT;
    ask.erase(ask.rfind("key Enter\n"));
    struct Case {
        const char* answer;
        bool printed;
    };
    for (const Case& c : {Case{"click 250 292\n", true}, Case{"click 350 292\n", false},
                          // Esc typed while OK is held is read after the click: Cancel.
                          Case{"move 250 292\npress\nwait 2\nkey Esc\nwait 2\nrelease\n", false}}) {
        PrintRun r = print_run("one\n", ask + c.answer + "wait 10\n");
        EXPECT_EQ(r.s.status, 2) << r.s.err;
        EXPECT_EQ(r.job(), c.printed ? "one\n\r\f" : "<no job>") << c.answer;
    }
}

TEST(Print, BusyPrinterAsksAfterTwentyOneSecondsAndRetryWaitsOn)
{
    // Busy (0x10) for 25 s from the first query: no dialog at 20.5 s, the
    // dialog at 21.8 s, then Retry lets the job go on when the printer is ready.
    PrintRun r = print_run(
        "one\ntwo\n",
        std::string(SEARCH_AND_PRINT) +
            "wait 374\nshot s20.png\nwait 22\nshot s22.png\nkey Enter\nwait 100\nshot end.png\n",
        "0x10*25s,0x90");
    EXPECT_EQ(r.s.status, 2) << r.s.err;
    EXPECT_FALSE(printer_icon(r.shot("s20.png")));
    Shot s22 = r.shot("s22.png");
    EXPECT_TRUE(printer_icon(s22));
    EXPECT_TRUE(message_reads(s22, "Unknown error"));
    EXPECT_FALSE(printer_icon(r.shot("end.png")));
    EXPECT_EQ(r.job(), "one\n\rtwo\n\r\f");
}

TEST(Print, RetryComesBackAfterThirteenSecondsAndAbortKeepsWhatWasSent)
{
    // Ready for the first two lines, then out of paper.
    PrintRun r = print_run("one\ntwo\nthree\nfour\n",
                           std::string(SEARCH_AND_PRINT) +
                               "wait 396\nshot d1.png\nkey Enter\nwait 227\nshot r12.png\nwait 19\n"
                               "shot d2.png\nkey Esc\nwait 10\nshot end.png\n",
                           "0x90*2,0x28");
    EXPECT_EQ(r.s.status, 2) << r.s.err;
    Shot d1 = r.shot("d1.png"), d2 = r.shot("d2.png");
    EXPECT_TRUE(printer_icon(d1));
    EXPECT_TRUE(message_reads(d1, "Out of paper"));
    EXPECT_FALSE(printer_icon(r.shot("r12.png"))); // 12.5 s after Retry
    EXPECT_TRUE(printer_icon(d2));
    EXPECT_TRUE(message_reads(d2, "Out of paper"));
    EXPECT_FALSE(printer_icon(r.shot("end.png")));
    EXPECT_EQ(r.job(), "one\n\rtwo\n\r");
}

TEST(Print, StatusMessages)
{
    struct Case {
        const char* status;
        const char* message;
    };
    // An empty status list means the device itself: here a path that cannot exist.
    for (const Case& c : {Case{"0x00", "Printer is off-line"}, Case{"0x30", "Printer is off"},
                          Case{"0x91", "Unknown error"}, Case{"", "Printer is off"}}) {
        std::string dir = make_temp_dir("print");
        make_database(dir, "one\n");
        std::map<std::string, std::string> env = {{"KORVELIN_PRINTER", dir + "/no/such/lpt1"}};
        if (*c.status) env["KORVELIN_PRINTER_STATUS"] = c.status;
        RunResult s = run_script(
            dir, std::string(SEARCH_AND_PRINT) + "wait 400\nshot d.png\nkey Esc\nwait 5\n", env);
        EXPECT_EQ(s.status, 2) << s.err;
        Shot d = read_shot(dir + "/d.png");
        EXPECT_TRUE(printer_icon(d)) << c.message;
        EXPECT_TRUE(message_reads(d, c.message)) << c.message;
    }
}

// File / Print in process on `text` as the working file of pane 1, answered
// OK; what the printer received: the device's file, or with `spooler` the
// job a stand-in lp took.
std::string print_in_process(const std::string& text, bool spooler = false)
{
    WorkDir work("printproc");
    if (!work.entered) return "<no work directory>";
    write_file("pane.out", text);
    std::string saved_path = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
    std::string job = work.path + "/lpt1";
    if (spooler) {
        job = fake_spooler(true) + "/job";
        unsetenv("KORVELIN_PRINTER");
    } else {
        setenv("KORVELIN_PRINTER", job.c_str(), 1);
    }
    unsetenv("KORVELIN_PRINTER_STATUS");
    printer_test_reset();
    open_headless_screen();
    succ_srch = 1;
    activ_w = 1;
    w1_gr = 0;
    std::snprintf(w1_name, sizeof w1_name, "pane.out");
    platform_test_key(13); // OK to "Print current window?"
    print();
    closegraph();
    unsetenv("KORVELIN_PRINTER");
    setenv("PATH", saved_path.c_str(), 1);
    printer_test_reset();
    return file_exists(job) ? read_file(job) : "<no job>";
}

// The spooler gets text that reads as the pane does: the Greek escapes as
// Greek letters in UTF-8, the code page's letters as theirs, plain line
// ends and no form feed (it makes its own pages); a device gets the bytes.
TEST(PrintInProcess, SpoolerGetsUtf8TextDeviceGetsTheBytes)
{
    const std::string pane = "M (\\mB) = 4.2\n"
                             "  \\q = 90, \\f = 45, \\g\\C\\Q\\F\\W \\j.\n"
                             "Gr\x81n\x82isen\r\n"
                             "ends\\\n"
                             "last";
    EXPECT_EQ(print_in_process(pane, true), "M (\u03bcB) = 4.2\n"
                                            "  \u03b8 = 90, \u03c6 = 45, "
                                            "\u03b3\u03a7\u0398\u03a6\u03a9  .\n"
                                            "Gr\u00fcn\u00e9isen\n"
                                            "ends\n"
                                            "last");
    EXPECT_EQ(print_in_process(pane),
              "M (\\mB) = 4.2\n\r  \\q = 90, \\f = 45, \\g\\C\\Q\\F\\W \\j.\n\r"
              "Gr\x81n\x82isen\n\rends\\\n\rlast\r\f");
}

// With nowhere to print the dialog says "Printer is off"; why goes in the
// title bar, where it can be read in full.
TEST(PrintInProcess, NowhereToPrintIsSaidInTheTitleBar)
{
    WorkDir work("printnowhere");
    ASSERT_TRUE(work.entered);
    write_file("pane.out", "one\n");
    const std::string device = work.path + "/no/such/lpt1";
    setenv("KORVELIN_PRINTER", device.c_str(), 1);
    unsetenv("KORVELIN_PRINTER_STATUS");
    printer_test_reset();
    open_headless_screen();
    platform_title("");
    succ_srch = 1;
    activ_w = 1;
    w1_gr = 0;
    std::snprintf(w1_name, sizeof w1_name, "pane.out");
    platform_test_key(13); // OK to "Print current window?"
    platform_test_key(27); // Abort in the printer's dialog
    print();
    closegraph();
    unsetenv("KORVELIN_PRINTER");
    printer_test_reset();
    EXPECT_EQ(platform_title_now().rfind("KORVELIN - cannot print: KORVELIN_PRINTER names " +
                                             device + ", which cannot be made: ",
                                         0),
              0u)
        << platform_title_now();
    EXPECT_FALSE(file_exists(device));
}

// A line longer than the reader's 254 characters goes out in pieces, each
// with its carriage return.
TEST(PrintInProcess, LongLineGoesInPiecesOf254)
{
    const std::string line(300, 'x');
    EXPECT_EQ(print_in_process(line + "\nend"),
              line.substr(0, 254) + "\r" + line.substr(254) + "\n\rend\r\f");
}

// A file saved with DOS line ends prints as the data readers read it: the
// carriage returns vanish and a ^Z ends the text.
TEST(PrintInProcess, DropsCarriageReturnsAndEndsAtCtrlZ)
{
    EXPECT_EQ(print_in_process("one\r\ntwo\r\n\x1a"
                               "not printed\n"),
              "one\n\rtwo\n\r\f");
}
// The print question and the printer-error dialog put back the screen they
// covered, whether the job was printed or aborted.
TEST(Print, DialogsRestoreTheScreen)
{
    struct Case {
        const char* status;
        const char* answer;
        bool printed;
    };
    for (const Case& c :
         {Case{"", "key Enter\nwait 20\n", true}, Case{"", "key Esc\nwait 5\n", false},
          Case{"0x30", "key Enter\nwait 400\nshot err.png\nkey Esc\nwait 5\n", false}}) {
        SCOPED_TRACE(std::string(c.status) + " " + c.answer);
        std::string dir = sample_dir("print");
        std::map<std::string, std::string> env = {{"KORVELIN_PRINTER", dir + "/lpt1"}};
        if (*c.status) env["KORVELIN_PRINTER_STATUS"] = c.status;
        RunResult s = run_script(
            dir,
            std::string("wait 40\n") +
                "click 85 5\nwait 3\nkey b\nwait 5\nkey Enter\nwait 5\nkey Enter\nwait 10\n"
                "shot before.png\nclick 30 5\nwait 3\nkey p\nwait 3\nshot ask.png\n" +
                c.answer + "shot after.png\n",
            env);
        EXPECT_EQ(s.status, 2) << s.err;
        Shot before = read_shot(dir + "/before.png"), ask = read_shot(dir + "/ask.png");
        ASSERT_TRUE(before.ok() && ask.ok());
        EXPECT_TRUE(message_reads(ask, "Print current window?"));
        if (*c.status) {
            EXPECT_TRUE(text_reads(read_shot(dir + "/err.png"), 250, 183, "Printer Error!", RED));
        }
        EXPECT_EQ(read_shot(dir + "/after.png").px, before.px);
        EXPECT_EQ(file_exists(dir + "/lpt1"), c.printed);
    }
}

// The seconds waited for the printer add up over the whole job: three waits
// of 8, 8 and 20 seconds before the three lines bring the dialog during the
// third, although no single wait reaches 21 seconds.
TEST(Print, PrinterWaitsAddUpOverTheJob)
{
    // At 33 seconds the third line has waited 17 of its 20 seconds.
    PrintRun r =
        print_run("one\ntwo\nthree\n",
                  std::string(SEARCH_AND_PRINT) + "wait 600\nshot s.png\nkey Esc\nwait 10\n",
                  "0x10*8s,0x90*1,0x10*8s,0x90*1,0x10*20s,0x90");
    EXPECT_EQ(r.s.status, 2) << r.s.err;
    Shot shot = r.shot("s.png");
    EXPECT_TRUE(text_reads(shot, 250, 183, "Printer Error!", RED));
    EXPECT_TRUE(text_reads(shot, 251, 212, "Unknown error", BLACK));
    // Aborted before the third line.
    EXPECT_EQ(r.job(), "one\n\rtwo\n\r");
}

TEST(Print, NothingBeforeASearch)
{
    std::string dir = make_temp_dir("print");
    write_file(dir + "/cryst.out", "one\n");
    RunResult s = run_script(dir,
                             "wait 40\nclick 145 5\nwait 3\nkey c\nwait 3\nshot a.png\nclick 30 "
                             "5\nwait 3\nkey p\nwait 5\nshot b.png\n",
                             {{"KORVELIN_PRINTER", dir + "/lpt1"}});
    EXPECT_EQ(s.status, 2) << s.err;
    EXPECT_EQ(read_shot(dir + "/a.png").px, read_shot(dir + "/b.png").px);
    EXPECT_FALSE(file_exists(dir + "/lpt1"));
}

TEST(Print, PicturePaneIsNotPrintedTheTextPaneIs)
{
    // Pane 1 shows the crystal structure, pane 2 the magnetic text.
    PrintRun r = print_run(
        "one\n", "wait 40\n"
                 "click 85 5\nwait 3\nkey b\nwait 5\nkey Enter\nwait 5\nkey Enter\nwait 10\n"
                 "click 145 5\nwait 3\nkey s\nwait 10\nkey Esc\nwait 5\nshot pic.png\n"
                 "key Down\nwait 3\nshot pic2.png\n"
                 "click 30 5\nwait 3\nkey p\nwait 5\nshot nothing.png\n"
                 "key Tab\nclick 30 5\nwait 3\nkey p\nwait 3\nshot ask.png\nkey Enter\nwait 10\n");
    EXPECT_EQ(r.s.status, 2) << r.s.err;
    Shot pic = r.shot("pic.png");
    ASSERT_TRUE(pic.ok());
    EXPECT_EQ(pic.px, r.shot("pic2.png").px); // a picture pane does not scroll
    EXPECT_FALSE(printer_icon(r.shot("nothing.png")));
    EXPECT_TRUE(printer_icon(r.shot("ask.png")));
    std::string magne = read_file(r.dir + "/magne.out"), expected;
    for (char c : magne) expected += c == '\n' ? std::string("\n\r") : std::string(1, c);
    if (!magne.empty() && magne.back() != '\n') expected += '\r';
    EXPECT_EQ(r.job(), expected + "\f");
}

} // namespace

// Nowhere to print (no spooler, a spooler without a default destination, a
// device that cannot be written): no waiting for a printer to come on, the
// printer dialog at once, and the cause on stderr.
TEST(Print, NowhereToPrintAsksAtOnceAndSaysWhyOnStandardError)
{
    const std::string saved_path = getenv("PATH") ? getenv("PATH") : "/usr/bin:/bin";
    const std::string no_spooler = make_temp_dir("nospooler");
    const std::string spooler = fake_spooler(false);
    setenv("PATH", saved_path.c_str(), 1);
    struct Case {
        std::map<std::string, std::string> env;
        std::string cause;
    };
    const Case cases[] = {
        {{{"KORVELIN_PRINTER", ""}, {"PATH", no_spooler}}, "there is no print spooler"},
        {{{"KORVELIN_PRINTER", ""},
          {"LPDEST", ""},
          {"PRINTER", ""},
          {"PATH", spooler + ":/usr/bin:/bin"}},
         "the print spooler has no default destination"},
        {{{"KORVELIN_PRINTER", no_spooler}},
         "KORVELIN_PRINTER names " + no_spooler + ", a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cause);
        std::string dir = make_temp_dir("print-nowhere");
        make_database(dir, "one\n");
        RunResult s =
            run_script(dir, std::string(SEARCH_AND_PRINT) + "wait 5\nshot at_once.png\n", c.env);
        EXPECT_EQ(s.status, 2) << s.err;
        Shot shot = read_shot(dir + "/at_once.png");
        EXPECT_TRUE(printer_icon(shot));
        EXPECT_TRUE(message_reads(shot, "Printer is off"));
        EXPECT_EQ(s.err.find("korvelin: cannot print: "), 0u) << s.err;
        EXPECT_NE(s.err.find(c.cause), std::string::npos) << s.err;
    }
}
