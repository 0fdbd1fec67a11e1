/*
 * Holds the focused pane's index and accepts any value unchecked.
 */
#include "framework/FocusManager.h"

int CQVFocusManager::SetFocusIndex(int index)
{
    m_focusIndex = index;
    return m_focusIndex;
}
