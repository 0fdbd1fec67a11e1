/*
 * Gathers facts about toolkit objects by passing one record, which starts with its defaults,
 * through a list of registered callbacks. Each entry point names a reader type, and that type
 * alone selects the list that runs. The callbacks of a list write in turn to the same record,
 * which is then returned by value; nothing is kept between calls.
 */
#include "ZYSPLookReaders.h"

namespace {

// No parameter mentions Reader or Facts, so callers must spell out the template arguments.
template <class Reader, class Object, class Facts>
Facts ReadAll(const Object* object)
{
    Facts facts;
    if (object) {
        for (Reader reader : ZYSPLookReaderList<Reader>())
            reader(*object, facts);
    }
    return facts;
}

} // namespace

ZYSPBarFacts ZYSPReadBar(const CZYSPBaseControlBar* bar)
{
    return ReadAll<ZYSPBarReader, CZYSPBaseControlBar, ZYSPBarFacts>(bar);
}

ZYSPButtonFacts ZYSPReadButton(const CZYSPToolbarButton* button)
{
    return ReadAll<ZYSPButtonReader, CZYSPToolbarButton, ZYSPButtonFacts>(button);
}

ZYSPToolbarSettings ZYSPReadToolbarSettings()
{
    ZYSPToolbarSettings settings;
    // There is no object to test here, so the readers run on each call.
    for (ZYSPToolbarSettingsReader reader : ZYSPLookReaderList<ZYSPToolbarSettingsReader>())
        reader(settings);
    return settings;
}

ZYSPPopupMenuFacts ZYSPReadPopupMenu(const CZYSPPopupMenu* menu)
{
    return ReadAll<ZYSPPopupMenuReader, CZYSPPopupMenu, ZYSPPopupMenuFacts>(menu);
}

ZYSPCaptionButtonFacts ZYSPReadCaptionButton(const CZYSPCaptionButton* button)
{
    return ReadAll<ZYSPCaptionButtonReader, CZYSPCaptionButton, ZYSPCaptionButtonFacts>(button);
}

ZYSPTabWndFacts ZYSPReadTabWnd(const CZYSPBaseTabWnd* tabWnd)
{
    return ReadAll<ZYSPTabWndReader, CZYSPBaseTabWnd, ZYSPTabWndFacts>(tabWnd);
}

ZYSPTabFacts ZYSPReadTab(const CZYSPBaseTabWnd* tabWnd, int tab)
{
    ZYSPTabFacts facts;
    // ReadAll does not fit because these readers also take the tab index, which is handed on as
    // given.
    if (tabWnd) {
        for (ZYSPTabReader reader : ZYSPLookReaderList<ZYSPTabReader>())
            reader(*tabWnd, tab, facts);
    }
    return facts;
}

ZYSPTabButtonFacts ZYSPReadTabButton(const CZYSPButton* button)
{
    return ReadAll<ZYSPTabButtonReader, CZYSPButton, ZYSPTabButtonFacts>(button);
}

ZYSPMiniFrameFacts ZYSPReadMiniFrame(const CZYSPMiniFrameWnd* frame)
{
    return ReadAll<ZYSPMiniFrameReader, CZYSPMiniFrameWnd, ZYSPMiniFrameFacts>(frame);
}

void ZYSPReadRedrawLists(std::vector<HWND>& frames, std::vector<HWND>& miniFrames)
{
    // The caller's vectors are not cleared here before the listers run.
    for (ZYSPRedrawLister lister : ZYSPLookReaderList<ZYSPRedrawLister>())
        lister(frames, miniFrames);
}
