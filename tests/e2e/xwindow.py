import ctypes, ctypes.util
X = ctypes.cdll.LoadLibrary(ctypes.util.find_library('X11') or 'libX11.so.6')
Window = ctypes.c_ulong; Atom = ctypes.c_ulong
X.XOpenDisplay.restype = ctypes.c_void_p; X.XOpenDisplay.argtypes=[ctypes.c_char_p]
X.XDefaultRootWindow.restype = Window; X.XDefaultRootWindow.argtypes=[ctypes.c_void_p]
X.XInternAtom.restype = Atom; X.XInternAtom.argtypes=[ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
X.XQueryTree.argtypes=[ctypes.c_void_p, Window, ctypes.POINTER(Window), ctypes.POINTER(Window), ctypes.POINTER(ctypes.POINTER(Window)), ctypes.POINTER(ctypes.c_uint)]
X.XGetWindowProperty.argtypes=[ctypes.c_void_p, Window, Atom, ctypes.c_long, ctypes.c_long, ctypes.c_int, Atom, ctypes.POINTER(Atom), ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_void_p)]
X.XFree.argtypes=[ctypes.c_void_p]
X.XSendEvent.argtypes=[ctypes.c_void_p, Window, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
X.XFlush.argtypes=[ctypes.c_void_p]; X.XCloseDisplay.argtypes=[ctypes.c_void_p]
class XClientMessageEvent(ctypes.Structure):
    _fields_=[('type',ctypes.c_int),('serial',ctypes.c_ulong),('send_event',ctypes.c_int),('display',ctypes.c_void_p),('window',Window),('message_type',Atom),('format',ctypes.c_int),('l',ctypes.c_long*5)]
class XEvent(ctypes.Union):
    _fields_=[('xclient',XClientMessageEvent),('pad',ctypes.c_long*24)]
def prop(d, w, name, typ):
    a=X.XInternAtom(d,name,0); t=X.XInternAtom(d,typ,0)
    at=Atom(); af=ctypes.c_int(); n=ctypes.c_ulong(); rest=ctypes.c_ulong(); data=ctypes.c_void_p()
    if X.XGetWindowProperty(d,w,a,0,1024,0,t,ctypes.byref(at),ctypes.byref(af),ctypes.byref(n),ctypes.byref(rest),ctypes.byref(data))!=0 or not data.value:
        return None
    try:
        if af.value==32: return [ctypes.cast(data, ctypes.POINTER(ctypes.c_ulong))[i] for i in range(n.value)]
        return ctypes.string_at(data, n.value).decode('utf-8','replace')
    finally: X.XFree(data)
def windows(d, w):
    r=Window(); p=Window(); ch=ctypes.POINTER(Window)(); n=ctypes.c_uint()
    if not X.XQueryTree(d,w,ctypes.byref(r),ctypes.byref(p),ctypes.byref(ch),ctypes.byref(n)): return
    kids=[ch[i] for i in range(n.value)]
    if ch: X.XFree(ch)
    for k in kids:
        yield k; yield from windows(d,k)
def program_windows(d, pid, title_prefix):
    for w in windows(d, X.XDefaultRootWindow(d)):
        if (prop(d,w,b'_NET_WM_PID',b'CARDINAL') or [None])[0]!=pid: continue
        title=prop(d,w,b'_NET_WM_NAME',b'UTF8_STRING') or ''
        if title.startswith(title_prefix): yield w, title
X.XSetInputFocus.argtypes=[ctypes.c_void_p, Window, ctypes.c_int, ctypes.c_ulong]
X.XRaiseWindow.argtypes=[ctypes.c_void_p, Window]
def focus_window(pid, title_prefix):
    """Gives the window the keyboard, as a window manager does with a newly mapped window."""
    d=X.XOpenDisplay(None)
    if not d: raise RuntimeError('no X display')
    try:
        for w, title in program_windows(d, pid, title_prefix):
            X.XRaiseWindow(d,w); X.XSetInputFocus(d,w,2,0); X.XFlush(d)  # RevertToParent, CurrentTime
            return title
    finally: X.XCloseDisplay(d)
def close_window(pid, title_prefix):
    d=X.XOpenDisplay(None)
    if not d: raise RuntimeError('no X display')
    try:
        for w, title in program_windows(d, pid, title_prefix):
            ev=XEvent(); ev.xclient.type=33; ev.xclient.window=w; ev.xclient.format=32
            ev.xclient.message_type=X.XInternAtom(d,b'WM_PROTOCOLS',0)
            ev.xclient.l[0]=X.XInternAtom(d,b'WM_DELETE_WINDOW',0); ev.xclient.l[1]=0
            X.XSendEvent(d,w,0,0,ctypes.byref(ev)); X.XFlush(d)
            return title
    finally: X.XCloseDisplay(d)
X.XStringToKeysym.restype = ctypes.c_ulong; X.XStringToKeysym.argtypes=[ctypes.c_char_p]
X.XKeysymToKeycode.restype = ctypes.c_ubyte; X.XKeysymToKeycode.argtypes=[ctypes.c_void_p, ctypes.c_ulong]
def keycode(keysym_name):
    """The X server's key code for a key symbol name (Control_L, F10, s): what a key event carries."""
    d=X.XOpenDisplay(None)
    if not d: raise RuntimeError('no X display')
    try:
        sym=X.XStringToKeysym(keysym_name.encode())
        code=X.XKeysymToKeycode(d, sym) if sym else 0
        if not code: raise RuntimeError('no key for %r' % keysym_name)
        return code
    finally: X.XCloseDisplay(d)
