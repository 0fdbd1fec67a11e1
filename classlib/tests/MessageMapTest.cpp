// Message maps and command routing without windows: lookup through the chain
// of maps, overrides, ranges, the _EX forms, and update UI.

#include "classlib/Afx.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The gaps matter: 120, just past the range, has no handler, and the tests rely on that.
enum : UINT {
    ID_SHARED = 100,    // handled by base and derived: derived wins
    ID_BASE_ONLY = 101,
    ID_DERIVED_ONLY = 102,
    ID_RANGE_FIRST = 110,
    ID_RANGE_LAST = 119,
    ID_EX_DECLINES = 140,
    ID_EX_TAKES = 141,
    ID_UPDATE_CONTINUES = 130,
    ID_UNHANDLED = 199,
};

// Handlers append here in the order they run, so a test can check both who ran and in what
// sequence. Each test that reads it clears it before dispatching.
std::vector<std::string> g_calls;

class CBaseTarget : public CCmdTarget {
public:
    afx_msg void OnShared() { g_calls.push_back("base:shared"); }
    afx_msg void OnBaseOnly() { g_calls.push_back("base:only"); }
    // TRUE ends the search, so the command counts as handled once the base has been reached.
    afx_msg BOOL OnExDeclines(UINT) { g_calls.push_back("base:ex"); return TRUE; }
    // Sets the check mark but never calls Enable, which leaves DoUpdate to decide the enabled
    // state by looking for a command handler.
    afx_msg void OnUpdateShared(CCmdUI* pCmdUI) { pCmdUI->SetCheck(1); g_calls.push_back("base:update"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBaseTarget, CCmdTarget)
    ON_COMMAND(ID_SHARED, OnShared)
    ON_COMMAND(ID_BASE_ONLY, OnBaseOnly)
    ON_COMMAND_EX(ID_EX_DECLINES, OnExDeclines)
    ON_UPDATE_COMMAND_UI(ID_SHARED, OnUpdateShared)
    ON_UPDATE_COMMAND_UI(ID_UPDATE_CONTINUES, OnUpdateShared)
END_MESSAGE_MAP()

class CDerivedTarget : public CBaseTarget {
public:
    // Not virtual: it wins over the base version because the derived map is searched first, not
    // through C++ overriding.
    afx_msg void OnShared() { g_calls.push_back("derived:shared"); }
    afx_msg void OnDerivedOnly() { g_calls.push_back("derived:only"); }
    afx_msg void OnRange(UINT nID) { g_calls.push_back("derived:range" + std::to_string(nID)); }
    afx_msg BOOL OnExDeclines(UINT) { g_calls.push_back("derived:ex"); return FALSE; }
    afx_msg BOOL OnExTakes(UINT) { g_calls.push_back("derived:ex"); return TRUE; }
    // ContinueRouting makes this handler count as not having dealt with the update, so the search
    // moves on to the base map's entry for the same ID.
    afx_msg void OnUpdateContinues(CCmdUI* pCmdUI) { g_calls.push_back("derived:update"); pCmdUI->ContinueRouting(); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDerivedTarget, CBaseTarget)
    ON_COMMAND(ID_SHARED, OnShared)
    ON_COMMAND(ID_DERIVED_ONLY, OnDerivedOnly)
    ON_COMMAND_RANGE(ID_RANGE_FIRST, ID_RANGE_LAST, OnRange)
    ON_COMMAND_EX(ID_EX_DECLINES, OnExDeclines)
    ON_COMMAND_EX(ID_EX_TAKES, OnExTakes)
    ON_UPDATE_COMMAND_UI(ID_UPDATE_CONTINUES, OnUpdateContinues)
END_MESSAGE_MAP()

// A target that passes what it does not handle to the next one, as a view
// passes commands to its document and frame.
class CChainTarget : public CCmdTarget {
public:
    CChainTarget(const char* name, CCmdTarget* pNext) : m_name(name), m_pNext(pNext) {}
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override
    {
        // The target's own map goes first and the next target is asked only if that fails.
        // pHandlerInfo is passed along, so a query for a handler travels the chain just as a
        // command does.
        if (CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
            return TRUE;
        return m_pNext && m_pNext->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    }
    afx_msg void OnCommand200() { g_calls.push_back(std::string(m_name) + ":200"); }
    afx_msg void OnUpdate200(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); g_calls.push_back(std::string(m_name) + ":update200"); }
    // Only the pointer is kept, so the name must outlive the target; the test passes string
    // literals.
    const char* m_name;
    CCmdTarget* m_pNext;  // not owned
    DECLARE_MESSAGE_MAP()
};

// Only the last target of the chain in the test handles 200.
class CLastTarget : public CChainTarget {
public:
    using CChainTarget::CChainTarget;
    // Needs a map of its own: the entries for 200 belong to this class alone, although the handler
    // functions are inherited.
    DECLARE_MESSAGE_MAP()
};

// Left empty on purpose of routing: a plain chain target finds nothing here and hands 200 on to
// m_pNext.
BEGIN_MESSAGE_MAP(CChainTarget, CCmdTarget)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CLastTarget, CChainTarget)
    ON_COMMAND(200, OnCommand200)
    ON_UPDATE_COMMAND_UI(200, OnUpdate200)
END_MESSAGE_MAP()

// Records what update handlers ask for.
class CRecordingCmdUI : public CCmdUI {
public:
    // -1 means "never called", which keeps it apart from an explicit 0 (off) or 1 (on).
    int enabled = -1;
    int checked = -1;
    // This override replaces the base behaviour, so it must set m_bEnableChanged itself; otherwise
    // DoUpdate would take the state as undecided and apply its default over the handler's choice.
    void Enable(BOOL bOn) override { enabled = bOn; m_bEnableChanged = TRUE; }
    void SetCheck(int nCheck) override { checked = nCheck; }
};

}  // namespace

TEST(MessageMap, DerivedMapOverridesAndChainsToBase)
{
    struct Case {
        UINT id;
        BOOL handled;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {ID_SHARED, TRUE, {"derived:shared"}},
        {ID_BASE_ONLY, TRUE, {"base:only"}},
        {ID_DERIVED_ONLY, TRUE, {"derived:only"}},
        {ID_RANGE_FIRST, TRUE, {"derived:range110"}},
        {ID_RANGE_LAST, TRUE, {"derived:range119"}},
        {ID_RANGE_LAST + 1, FALSE, {}},
        // The derived _EX handler declines, so the search goes on to the base.
        {ID_EX_DECLINES, TRUE, {"derived:ex", "base:ex"}},
        {ID_EX_TAKES, TRUE, {"derived:ex"}},
        {ID_UNHANDLED, FALSE, {}},
    };
    // One target serves every case, as it holds no state; only the call log has to be reset
    // between them.
    CDerivedTarget target;
    for (const Case& c : cases) {
        g_calls.clear();
        EXPECT_EQ(c.handled, target.OnCmdMsg(c.id, CN_COMMAND, nullptr, nullptr)) << c.id;
        EXPECT_EQ(c.calls, g_calls) << c.id;
    }
}

TEST(MessageMap, HandlerQueryDoesNotRunTheHandler)
{
    CDerivedTarget target;
    g_calls.clear();
    // A non-null info turns the call into a question: the target that would handle the command is
    // filled in and no handler runs.
    AFX_CMDHANDLERINFO info{nullptr};
    EXPECT_TRUE(target.OnCmdMsg(ID_BASE_ONLY, CN_COMMAND, nullptr, &info));
    EXPECT_EQ(&target, info.pTarget);
    EXPECT_TRUE(g_calls.empty());
    EXPECT_FALSE(target.OnCmdMsg(ID_UNHANDLED, CN_COMMAND, nullptr, &info));
}

TEST(MessageMap, UpdateHandlerCanContinueRoutingToTheBase)
{
    CDerivedTarget target;
    CRecordingCmdUI ui;
    ui.m_nID = ID_UPDATE_CONTINUES;
    g_calls.clear();
    EXPECT_TRUE(ui.DoUpdate(&target, FALSE));
    EXPECT_EQ((std::vector<std::string>{"derived:update", "base:update"}), g_calls);
    // The mark comes from the base handler, which shows that it received the same UI object after
    // the derived handler let it pass.
    EXPECT_EQ(1, ui.checked);
}

TEST(CommandRouting, CommandAndUpdateTravelThroughTheChain)
{
    // Built from the end backwards, since each target points to the next. The command enters at
    // the view, passes the frame and is handled by the application.
    CLastTarget app("app", nullptr);
    CChainTarget frame("frame", &app);
    CChainTarget view("view", &frame);

    g_calls.clear();
    EXPECT_TRUE(view.OnCmdMsg(200, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(std::vector<std::string>{"app:200"}, g_calls);

    CRecordingCmdUI ui;
    ui.m_nID = 200;
    g_calls.clear();
    EXPECT_TRUE(ui.DoUpdate(&view, TRUE));
    EXPECT_EQ(std::vector<std::string>{"app:update200"}, g_calls);
    // The chain has a command handler for 200 as well, so the default would have given 1. The 0
    // shows that the update handler's own Enable(FALSE) stands.
    EXPECT_EQ(0, ui.enabled);
}

TEST(CommandRouting, DoUpdateDisablesOnlyWhenNobodyHandlesTheCommand)
{
    struct Case {
        UINT id;
        BOOL disableIfNoHandler;
        int enabled;    // -1: Enable never called
    };
    const Case cases[] = {
        {ID_UNHANDLED, TRUE, 0},        // no handler at all: disabled
        {ID_UNHANDLED, FALSE, -1},      // left alone
        {ID_BASE_ONLY, TRUE, 1},        // a command handler without update handler: enabled
        {ID_SHARED, TRUE, 1},           // update handler did not call Enable: the command handler counts
        {0, TRUE, -1},                  // separators are not commands
    };
    CDerivedTarget target;
    for (const Case& c : cases) {
        // A fresh recorder for each case, so that -1 can only mean that Enable was not called this
        // time.
        CRecordingCmdUI ui;
        ui.m_nID = c.id;
        // For ID_SHARED the update handler runs but leaves Enable alone; DoUpdate then finds the
        // command handler and enables the item, giving 1.
        ui.DoUpdate(&target, c.disableIfNoHandler);
        EXPECT_EQ(c.enabled, ui.enabled) << c.id << " " << c.disableIfNoHandler;
    }
}

TEST(WaitCursor, NestedWaitCursorsRestoreTheCursorOnce)
{
    HCURSOR arrow = ::LoadCursorW(nullptr, IDC_ARROW);
    HCURSOR wait = ::LoadCursorW(nullptr, IDC_WAIT);
    ::SetCursor(arrow);
    {
        CWaitCursor outer;
        EXPECT_EQ(wait, ::GetCursor());
        {
            // Nesting is counted: ending the inner object leaves the outer one's wait cursor
            // showing, and only the last end brings the arrow back.
            CWaitCursor inner;
            ::SetCursor(arrow);     // something changed it meanwhile
            inner.Restore();
            EXPECT_EQ(wait, ::GetCursor());
        }
        EXPECT_EQ(wait, ::GetCursor());     // still inside the outer one
    }
    EXPECT_EQ(arrow, ::GetCursor());
    CCmdTarget target;
    target.EndWaitCursor();     // unbalanced end: nothing happens
    EXPECT_EQ(arrow, ::GetCursor());
}
