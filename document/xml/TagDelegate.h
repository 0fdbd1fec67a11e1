#pragma once
// What an element of a tag table runs when it begins and ends: a pair of
// handlers of the tag table that registered it.

#include <memory>

class CTagDelegateVoid {
public:
    virtual void OnBegin(const wchar_t* name) = 0;
    virtual void OnEnd(const wchar_t* name) = 0;
    virtual ~CTagDelegateVoid() = default;
};

template <class Table>
class CTagDelegate : public CTagDelegateVoid {
public:
    using Handler = void (Table::*)(const wchar_t* name);

    // table is not owned; either handler may be null.
    CTagDelegate(Table* table, Handler begin, Handler end) : table_(table), begin_(begin), end_(end) {}

    void OnBegin(const wchar_t* name) override
    {
        if (table_ && begin_)
            (table_->*begin_)(name);
    }
    void OnEnd(const wchar_t* name) override
    {
        if (table_ && end_)
            (table_->*end_)(name);
    }

private:
    Table* table_;  // not owned
    Handler begin_;
    Handler end_;
};

template <class Table>
std::unique_ptr<CTagDelegateVoid> MakeTagDelegate(Table* table, typename CTagDelegate<Table>::Handler begin,
                                                  typename CTagDelegate<Table>::Handler end)
{
    return std::make_unique<CTagDelegate<Table>>(table, begin, end);
}
