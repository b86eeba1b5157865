/* The controller of the library's "Get Info ..." window, for C++ callers (showGetPrinterInfoWindow
   and closeGetPrinterInfoWindow in VOK_Msg.h are its C face). */
#ifndef GETINGINFO_H
#define GETINGINFO_H

#ifdef __cplusplus

#include "BrivoExport.h"

/* The window is made from the layout "GetingInfo" (a view holding one text field), borderless,
   with a shadow, centred on the main screen, showing the localized text "Get Info ...". It runs
   as a modal session that does not block the caller. Use it from the main thread. */
class BRIVO_EXPORT GetingInfo {
public:
    /* A new controller with its layout loaded, or null when the layout cannot be loaded. */
    static GetingInfo *init();

    /* Ends a running session, then frees the controller. */
    void dealloc();

    /* Begins the window's modal session and runs it once, without blocking; nothing when one
       runs already. */
    void startSession();

    /* Closes the window and ends the session, when one runs. */
    void endSession();

    /* Called once the layout is loaded: builds the window around it. */
    void awakeFromNib();

    bool isSessionRunning() const { return _session != nullptr; }

    GetingInfo(const GetingInfo &) = delete;
    GetingInfo &operator=(const GetingInfo &) = delete;

private:
    GetingInfo();
    ~GetingInfo();
    void _createGetInfoWindow();

    void *_infoTextField; /* from the layout: shows the message */
    void *_getInfoView;   /* from the layout: the window's content */
    void *_getInfoWindow; /* made by the controller */
    void *_session;       /* set while the window runs modally */
    void *_ui;            /* the backend that made the handles above */
};

#endif

#endif
