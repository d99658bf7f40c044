/* Prints the X clipboard's text (CLIPBOARD as UTF8_STRING), as a paste into
 * another program gets it, so a test can check what a program copied. */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <stdio.h>

int main(void)
{
    Display* d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "xpaste: no display\n");
        return 1;
    }
    Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
    Atom clip = XInternAtom(d, "CLIPBOARD", False), utf8 = XInternAtom(d, "UTF8_STRING", False);
    Atom prop = XInternAtom(d, "XPASTE", False);
    if (XGetSelectionOwner(d, clip) == None) {
        fprintf(stderr, "xpaste: the clipboard has no owner\n");
        return 1;
    }
    XConvertSelection(d, clip, utf8, prop, w, CurrentTime);
    XFlush(d);
    /* The owner answers with a SelectionNotify: waited for on the
     * connection, ten seconds at most. */
    XEvent ev;
    struct pollfd p = {ConnectionNumber(d), POLLIN, 0};
    for (;;) {
        if (XCheckTypedWindowEvent(d, w, SelectionNotify, &ev)) break;
        if (poll(&p, 1, 10000) <= 0) {
            fprintf(stderr, "xpaste: the clipboard's owner did not answer\n");
            return 1;
        }
        XEventsQueued(d, QueuedAfterReading);
    }
    if (ev.xselection.property == None) {
        fprintf(stderr, "xpaste: the clipboard has no text\n");
        return 1;
    }
    Atom type;
    int format;
    unsigned long n, left;
    unsigned char* data = NULL;
    if (XGetWindowProperty(d, w, prop, 0, 1 << 24, False, AnyPropertyType, &type, &format, &n,
                           &left, &data) != Success ||
        !data) {
        fprintf(stderr, "xpaste: the text could not be read\n");
        return 1;
    }
    fwrite(data, 1, n, stdout);
    XFree(data);
    XCloseDisplay(d);
    return 0;
}
