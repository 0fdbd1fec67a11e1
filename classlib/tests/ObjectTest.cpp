#include "classlib/Afx.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class CTestShape : public CObject {
    DECLARE_DYNAMIC(CTestShape)
};
IMPLEMENT_DYNAMIC(CTestShape, CObject)

class CTestSquare : public CTestShape {
    DECLARE_DYNCREATE(CTestSquare)
public:
    int m_side = 7;
};
IMPLEMENT_DYNCREATE(CTestSquare, CTestShape)

class CTestLabel : public CObject {
    DECLARE_DYNCREATE(CTestLabel)
};
IMPLEMENT_DYNCREATE(CTestLabel, CObject)

} // namespace

TEST(RuntimeClass, DescribesTheClassChain)
{
    CRuntimeClass* square = RUNTIME_CLASS(CTestSquare);
    EXPECT_STREQ(square->m_lpszClassName, "CTestSquare");
    EXPECT_EQ(square->m_nObjectSize, static_cast<int>(sizeof(CTestSquare)));
    EXPECT_EQ(square->m_wSchema, 0xFFFFu);
    EXPECT_FALSE(square->IsSerializable());
    EXPECT_EQ(square->m_pBaseClass, RUNTIME_CLASS(CTestShape));
    EXPECT_EQ(RUNTIME_CLASS(CTestShape)->m_pBaseClass, RUNTIME_CLASS(CObject));
    EXPECT_EQ(RUNTIME_CLASS(CObject)->m_pBaseClass, nullptr);
}

TEST(RuntimeClass, IsKindOfFollowsBaseClasses)
{
    CTestSquare square;
    CTestLabel label;
    struct Case { const CObject* object; CRuntimeClass* cls; bool expected; };
    const Case cases[] = {
        {&square, RUNTIME_CLASS(CTestSquare), true},
        {&square, RUNTIME_CLASS(CTestShape), true},
        {&square, RUNTIME_CLASS(CObject), true},
        {&square, RUNTIME_CLASS(CTestLabel), false},
        {&label, RUNTIME_CLASS(CTestShape), false},
        {&label, RUNTIME_CLASS(CObject), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.object->IsKindOf(c.cls) != FALSE, c.expected) << c.cls->m_lpszClassName;
}

TEST(RuntimeClass, DynamicDowncastAnswersNullForOtherClasses)
{
    CTestSquare square;
    CTestLabel label;
    CObject* pSquare = &square;
    CObject* pLabel = &label;
    CObject* pNull = nullptr;
    EXPECT_EQ(DYNAMIC_DOWNCAST(CTestShape, pSquare), &square);
    EXPECT_EQ(DYNAMIC_DOWNCAST(CTestShape, pLabel), nullptr);
    EXPECT_EQ(DYNAMIC_DOWNCAST(CTestShape, pNull), nullptr);
}

TEST(RuntimeClass, CreatesObjectsByRegisteredName)
{
    std::unique_ptr<CObject> byNarrow(CRuntimeClass::CreateObject("CTestSquare"));
    ASSERT_NE(byNarrow, nullptr);
    EXPECT_EQ(byNarrow->GetRuntimeClass(), RUNTIME_CLASS(CTestSquare));
    EXPECT_EQ(static_cast<CTestSquare*>(byNarrow.get())->m_side, 7);

    std::unique_ptr<CObject> byWide(CRuntimeClass::CreateObject(L"CTestLabel"));
    ASSERT_NE(byWide, nullptr);
    EXPECT_TRUE(byWide->IsKindOf(RUNTIME_CLASS(CTestLabel)));

    EXPECT_EQ(CRuntimeClass::FromName("CObject"), RUNTIME_CLASS(CObject));
    EXPECT_EQ(CRuntimeClass::FromName(L"CException"), RUNTIME_CLASS(CException));
}

TEST(RuntimeClass, RefusesUnknownAndAbstractNames)
{
    const char* names[] = {"CTestShape", "CObject", "NoSuchClass", "", "ctestsquare"};
    for (const char* name : names)
        EXPECT_EQ(CRuntimeClass::CreateObject(name), nullptr) << name;
    EXPECT_EQ(CRuntimeClass::FromName(static_cast<LPCSTR>(nullptr)), nullptr);
    EXPECT_EQ(CRuntimeClass::FromName(L"CTest\u00e9"), nullptr);
}
