#pragma once
// A walk over a section tree in depth-first pre-order, children in list
// order, that keeps its path on the heap: a chain of sections may be far
// deeper than the thread's stack allows to recurse.

#include "document/model/Section.h"

#include <cstddef>
#include <cstdint>
#include <vector>

template <class Section>
class BasicSectionWalk {
public:
    // Starts at root; a null root gives an empty walk.
    explicit BasicSectionWalk(Section* root)
    {
        if (root)
            path_.push_back({root, 0});
    }

    bool Done() const { return path_.empty(); }
    // The current section; the walk must not be done.
    Section* Get() const { return path_.back().section; }
    // 0 for the root; after the end, 0.
    size_t Depth() const { return path_.empty() ? 0 : path_.size() - 1; }
    // The 1-based position of the current section, and of each section
    // above it below the root, in its parent's list; empty for the root.
    std::vector<int32_t> Outline() const
    {
        std::vector<int32_t> outline;
        if (path_.size() > 1)
            outline.reserve(path_.size() - 1);
        for (size_t level = 0; level + 1 < path_.size(); ++level)
            outline.push_back(static_cast<int32_t>(path_[level].nextChild));
        return outline;
    }

    // The next section in pre-order; with skipChildren, the current
    // section's subtree is left out.
    void Next(bool skipChildren = false)
    {
        if (skipChildren)
            path_.pop_back();
        while (!path_.empty()) {
            Level& top = path_.back();
            const CKavSection::SectionList& children = top.section->GetChildren();
            if (top.nextChild < children.size()) {
                path_.push_back({children[top.nextChild++].Get(), 0});
                return;
            }
            path_.pop_back();
        }
    }

private:
    struct Level {
        Section* section;
        size_t nextChild;  // also the 1-based position of the child being walked
    };
    std::vector<Level> path_;
};

using CKavSectionWalk = BasicSectionWalk<CKavSection>;
using CKavConstSectionWalk = BasicSectionWalk<const CKavSection>;
