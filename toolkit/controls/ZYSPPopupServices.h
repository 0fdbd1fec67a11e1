#pragma once
// What every toolkit popup, colour bar and list bar asks of its
// surroundings.

class CFrameWnd;
class CWnd;

// The frame toolkit popups and bars report to: the designated menu frame
// when one is set, else the outermost frame of window (window itself when it
// is a frame); null for a missing window.
CFrameWnd* GetToolkitTopLevelFrame(CWnd* window);
