#include "ZYSPBarContainer.h"

IMPLEMENT_DYNAMIC(CZYSPBarContainer, CObject)

CZYSPBarContainer::CZYSPBarContainer(CZYSPBarContainer* parent) : m_pParent(parent) {}

CZYSPBarContainer::~CZYSPBarContainer()
{
    delete m_pFirstChild;
    delete m_pSecondChild;
}

void CZYSPBarContainer::Release()
{
    const int before = m_nRefCount--;
    if (before <= 1)
        ReleaseEmptyNode();
}

CZYSPBarContainer* CZYSPBarContainer::GetRoot()
{
    CZYSPBarContainer* node = this;
    while (node->m_pParent)
        node = node->m_pParent;
    return node;
}

void CZYSPBarContainer::SetBar(CZYSPBaseControlBar* bar, BOOL firstPart)
{
    (firstPart ? m_pFirstBar : m_pSecondBar) = bar;
}

void CZYSPBarContainer::SetContainer(CZYSPBarContainer* child, BOOL firstPart)
{
    (firstPart ? m_pFirstChild : m_pSecondChild) = child;
    if (child)
        child->m_pParent = this;
}

void CZYSPBarContainer::ReleaseEmptyNodes()
{
    // A child may delete itself; take both before walking.
    CZYSPBarContainer* children[] = {m_pFirstChild, m_pSecondChild};
    for (CZYSPBarContainer* child : children) {
        if (child)
            child->ReleaseEmptyNodes();
    }
    ReleaseEmptyNode();
}

BOOL CZYSPBarContainer::ReleaseEmptyNode()
{
    const int items = (m_pFirstBar != nullptr) + (m_pSecondBar != nullptr) + (m_pFirstChild != nullptr)
                      + (m_pSecondChild != nullptr);
    if (items > 1 || m_nRefCount > 0)
        return FALSE;
    if (!m_pParent || !m_pParent->m_pParent)
        return FALSE;
    CZYSPBarContainer* parent = m_pParent;
    const BOOL firstPart = parent->m_pFirstChild == this;
    (firstPart ? parent->m_pFirstChild : parent->m_pSecondChild) = nullptr;
    if (m_pFirstBar || m_pSecondBar) {
        parent->SetBar(m_pFirstBar ? m_pFirstBar : m_pSecondBar, firstPart);
    } else if (CZYSPBarContainer* child = m_pFirstChild ? m_pFirstChild : m_pSecondChild) {
        parent->SetContainer(child, firstPart);
    }
    m_pFirstChild = m_pSecondChild = nullptr;
    delete this;
    return TRUE;
}
