/* x_client: a second, small X client for the end-to-end tests, doing what a
 * window manager or another program does to the game's window.
 *
 *   x_client focus SECONDS      maps a small window in the top left corner,
 *                               gives it the keyboard focus, prints
 *                               "focused 0xID" and stays for SECONDS (or
 *                               until killed)
 *   x_client close WINDOW       sends WINDOW the window manager's request to
 *                               close it (WM_PROTOCOLS / WM_DELETE_WINDOW),
 *                               as a close button does
 *   x_client destroy WINDOW     destroys WINDOW under its client
 *
 * WINDOW is a decimal or 0x-hexadecimal window id. Exit status 0 when the
 * request was sent, 1 otherwise (with a word on stderr). */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static int fail(const char *what)
{
    fprintf(stderr, "x_client: %s\n", what);
    return 1;
}

static int focusWindow(Display *d, int seconds)
{
    Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 120, 80, 0, 0, WhitePixel(d, DefaultScreen(d)));
    XStoreName(d, w, "x_client");
    XSelectInput(d, w, StructureNotifyMask | FocusChangeMask);
    XMapRaised(d, w);
    for (;;) {
        XEvent e;
        XNextEvent(d, &e);
        if (e.type == MapNotify && e.xmap.window == w)
            break;
    }
    XSetInputFocus(d, w, RevertToParent, CurrentTime);
    XSync(d, False);
    printf("focused 0x%lx\n", (unsigned long)w);
    fflush(stdout);
    for (int i = 0; i < seconds * 10; i++) {
        while (XPending(d) > 0) {
            XEvent e;
            XNextEvent(d, &e);
        }
        usleep(100000);
    }
    return 0;
}

static int closeWindow(Display *d, Window w)
{
    XEvent e;
    memset(&e, 0, sizeof e);
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = (long)XInternAtom(d, "WM_DELETE_WINDOW", False);
    e.xclient.data.l[1] = CurrentTime;
    if (XSendEvent(d, w, False, NoEventMask, &e) == 0)
        return fail("the close request could not be sent");
    XSync(d, False);
    return 0;
}

int main(int argc, char **argv)
{
    if (argc != 3)
        return fail("usage: x_client focus SECONDS | close WINDOW | destroy WINDOW");
    Display *d = XOpenDisplay(NULL);
    if (d == NULL)
        return fail("cannot open the display");
    int status;
    if (strcmp(argv[1], "focus") == 0) {
        status = focusWindow(d, atoi(argv[2]));
    } else {
        Window w = (Window)strtoul(argv[2], NULL, 0);
        if (w == 0)
            status = fail("no window id");
        else if (strcmp(argv[1], "close") == 0)
            status = closeWindow(d, w);
        else if (strcmp(argv[1], "destroy") == 0) {
            XDestroyWindow(d, w);
            XSync(d, False);
            status = 0;
        } else
            status = fail("unknown request");
    }
    XCloseDisplay(d);
    return status;
}
