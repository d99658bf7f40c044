// Printing: the printer device (status byte, job stream, spooler) in process,
// and File / Print driven through the real program.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "platform/platform.h"
#include "platform/printer.h"
#include "tests/support/session.h"

namespace {

// Each test sets the environment it needs; the device re-reads it.
struct PrinterDevice : ::testing::Test {
    std::string saved_path = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
    void SetUp() override
    {
        platform_test_reset();
        for (const char* v : {"KORVELIN_PRINTER", "KORVELIN_PRINTER_STATUS", "LPDEST", "PRINTER"}) unsetenv(v);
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
    EXPECT_EQ(printer_status(0), 0x10);          // the clock starts here
    platform_test_advance_ms(24800);
    EXPECT_EQ(printer_status(0), 0x10);
    platform_test_advance_ms(400);
    EXPECT_EQ(printer_status(0), 0x28);          // first of two queries
    platform_test_advance_ms(5000);
    EXPECT_EQ(printer_status(0), 0x28);          // a count ignores time
    EXPECT_EQ(printer_status(0), 0x00);
    platform_test_advance_ms(600);
    EXPECT_EQ(printer_status(0), 0x90);
    platform_test_advance_ms(100000);
    EXPECT_EQ(printer_status(0), 0x90);          // the last item holds
    EXPECT_EQ(printer_status(1), 0x30);          // no second port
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
    EXPECT_EQ(printer_status(0), 0x90);          // can be created
    EXPECT_FALSE(file_exists(out));              // asking does not create it
    ASSERT_EQ(printer_write("a\n", 2), 1);
    ASSERT_EQ(printer_putc('\r'), 1);
    ASSERT_EQ(printer_flush(), 1);
    EXPECT_EQ(read_file(out), "a\n\r");          // flushed: already there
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
    std::string lpstat =
        "#!/bin/sh\n"
        "d=$(dirname \"$0\")\n"
        "case \"$1\" in\n";
    lpstat += with_destination ? "  -d) echo 'system default destination: q1' ;;\n"
                               : "  -d) echo 'no system default destination' ;;\n";
    lpstat +=
        "  -p) [ \"$2\" = q1 ] || exit 1\n"
        "      if [ -e \"$d/disabled\" ]; then echo \"printer q1 disabled since now -\";\n"
        "      else echo \"printer q1 is idle.  enabled since now\"; fi ;;\n"
        "esac\n";
    write_file(dir + "/lpstat", lpstat);
    write_file(dir + "/lp", "#!/bin/sh\nd=$(dirname \"$0\")\necho \"$@\" > \"$d/args\"\ncat > \"$d/job\"\n");
    chmod((dir + "/lpstat").c_str(), 0755);
    chmod((dir + "/lp").c_str(), 0755);
    setenv("PATH", (dir + ":/usr/bin:/bin").c_str(), 1);
    return dir;
}

TEST_F(PrinterDevice, SpoolerStatusFromItsDestination)
{
    std::string dir = fake_spooler(true);
    EXPECT_EQ(printer_status(0), 0x90);
    write_file(dir + "/disabled", "");
    EXPECT_EQ(printer_status(0), 0x00);
    setenv("LPDEST", "elsewhere", 1);            // unknown to lpstat
    EXPECT_EQ(printer_status(0), 0x30);
    unsetenv("LPDEST");

    fake_spooler(false);
    EXPECT_EQ(printer_status(0), 0x30);          // no destination
    setenv("PATH", make_temp_dir("empty").c_str(), 1);
    EXPECT_EQ(printer_status(0), 0x30);          // no spooler at all
}

TEST_F(PrinterDevice, SpoolerJobIsOneRawLpProcess)
{
    std::string dir = fake_spooler(true);
    ASSERT_EQ(printer_write("line 1\n", 7), 1);
    ASSERT_EQ(printer_putc('\r'), 1);
    ASSERT_EQ(printer_flush(), 1);
    ASSERT_EQ(printer_putc('\f'), 1);
    ASSERT_EQ(printer_close(), 1);
    EXPECT_EQ(read_file(dir + "/job"), "line 1\n\r\f");
    EXPECT_EQ(read_file(dir + "/args"), "-s -o raw -d q1\n");
}

TEST_F(PrinterDevice, SpoolerThatFailsIsReported)
{
    std::string dir = fake_spooler(true);
    write_file(dir + "/lp", "#!/bin/sh\ncat > /dev/null\nexit 1\n");
    ASSERT_EQ(printer_write("x\n", 2), 1);
    EXPECT_EQ(printer_close(), 0);
}

}  // namespace
