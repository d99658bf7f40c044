// The printer on the first parallel port: its status byte, as the printer
// BIOS service reports it, and the untranslated byte stream a job is written
// to.
//
// Where a job goes:
//   KORVELIN_PRINTER=PATH   the file or device PATH; each job is appended to it.
//   otherwise               the system's print spooler: the `lp` command of
//                           CUPS, to its default destination (LPDEST or
//                           PRINTER in the environment, else lpstat -d). One
//                           job is one `lp` process fed through a pipe, as
//                           text/plain; it is submitted when the job is closed.
//
// Status byte (bits: 0x01 time-out, 0x08 I/O error, 0x10 selected, 0x20 out
// of paper, 0x40 acknowledge, 0x80 not busy):
//   0x90  ready: the device can be opened for writing, or the spooler has an
//         enabled destination
//   0x30  off: no device of that name, or no spooler, or no destination
//   0x00  off-line: the spooler's destination is disabled
//
// For tests, KORVELIN_PRINTER_STATUS replaces the device's status with a
// scripted sequence, a comma-separated list of items BYTE or BYTE*TIME:
//   BYTE  a status byte, decimal or 0x hexadecimal
//   TIME  how long that byte is reported: Ns seconds, Nms milliseconds, or N
//         (no unit) for the next N status queries
// Time counts on the platform clock (virtual in a scripted run) from the
// first status query of the process, each timed item after the previous one.
// The last item holds for good; an empty or bad list reports the device.
// Example: "0x10*25s,0x90" is busy for 25 seconds, then ready.
#pragma once

#include <cstddef>

// Status of printer `lpt` (0 = the first port; the others report 0x30).
int printer_status(int lpt);

// Why there is nowhere to print (no spooler, no destination, a device that
// cannot be written), or nullptr when there is a destination, ready or not.
// Such an "off" is no printer state to wait out.
const char* printer_missing();

// True when a job goes to the print spooler, which lays text out itself:
// print() then sends it UTF-8 text with plain line ends. A device (or the
// page's download) gets the untranslated bytes.
bool printer_spooled();

// The job stream. The first write of a job opens it (the file, or a new lp
// process); writes are untranslated. Each returns 1, or 0 when the bytes
// could not be delivered.
int printer_write(const char* bytes, size_t n);
int printer_putc(int c);
int printer_flush();
// Ends the job: closes the file, or closes the pipe and waits for lp, which
// submits what was written. Returns 1, or 0 when delivery failed. Nothing
// happens when no job is open.
int printer_close();

// For tests in process: forgets the status sequence and its clock (and ends
// an open job), so the next query reads KORVELIN_PRINTER_STATUS afresh.
void printer_test_reset();
