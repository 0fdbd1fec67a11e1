// Random edits with a fixed seed: after every undo and redo the archive
// bytes of the whole tree must equal those recorded when the step was made.

#include "ModelFixtures.h"

#include "document/model/Commands.h"

#include <deque>
#include <functional>
#include <random>

namespace {

// Makes random edits to one document and reports whether each became an undo step, which the test
// needs to keep its list of states in line with the history. The document and the paths are held
// by reference and must outlive the editor.
class RandomEditor {
public:
    RandomEditor(CKavBaseDocument& document, IKavImagePaths& paths) : document_(document), paths_(paths) {}

    // One random step; true when it committed a group.
    bool Edit()
    {
        // Choices 0 and 1 call commander functions that make their own step. The others run inside
        // a group that Step opens and commits.
        const int choice = Pick(0, 15);
        switch (choice) {
        case 0: return AddSection();
        case 1: return PasteCopy();
        case 2: return Step([&] { RemoveSection(); }, kIdsRemoveSection);
        default: break;
        }
        // Every edit from here carries the same step name; the test compares bytes and indexes,
        // never names.
        return Step([&] { EditInGroup(choice); }, kIdsEditTextNote);
    }

    // Both ends are included, and low must not exceed high, so callers rule out empty lists first.
    // The test draws from this generator too, so one draw more or less changes everything that
    // follows.
    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

private:
    KavUndoHistory& History() { return document_.GetUndoHistory(); }
    CKavCommander& Commander() { return document_.GetCommander(); }

    // Returns false when the edit put nothing into the group, because an empty group is not
    // committed. Edits may therefore simply return when they find nothing suitable to do.
    bool Step(const std::function<void()>& edit, int32_t name)
    {
        History().BeginGroup();
        edit();
        return History().CommitGroup(name, nullptr);
    }
    // Takes a temporary, which lives until the end of the caller's statement; Disown is called on
    // it only after it has been applied.
    void Apply(CKavCommand&& command)
    {
        Commander().ApplyCommand(command);
        command.Disown();
    }

    std::vector<CQVRefPtr<CKavSection>> AllSections()
    {
        std::vector<CQVRefPtr<CKavSection>> all;
        // A std::function rather than a plain lambda, because the walk calls itself. Each section
        // comes before its children, so the root is at index 0, which AnyNonRoot relies on.
        std::function<void(const CQVRefPtr<CKavSection>&)> walk = [&](const CQVRefPtr<CKavSection>& s) {
            all.push_back(s);
            for (const auto& c : s->GetChildren())
                walk(c);
        };
        walk(document_.GetRoot());
        return all;
    }
    CQVRefPtr<CKavSection> AnySection()
    {
        auto all = AllSections();
        // The root is in the list even in an empty document, so the upper bound is never below 0.
        return all[static_cast<size_t>(Pick(0, static_cast<int>(all.size()) - 1))];
    }
    CQVRefPtr<CKavSection> AnyNonRoot()
    {
        auto all = AllSections();
        if (all.size() < 2)
            return nullptr;
        // Starts at 1 to pass over the root. A tree with only the root gives null above, which
        // callers must check.
        return all[static_cast<size_t>(Pick(1, static_cast<int>(all.size()) - 1))];
    }
    std::vector<int32_t> AscendingPositions(const CKavSection& s)
    {
        std::vector<int32_t> positions;
        for (int32_t i = 0; i < static_cast<int32_t>(s.GetPictures().size()); ++i) {
            // Each index is kept with a chance of one in three, so the list is ascending, has no
            // duplicates and may be empty.
            if (Pick(0, 2) == 0)
                positions.push_back(i);
        }
        return positions;
    }
    std::wstring RandomText()
    {
        static const wchar_t letters[] = L"abcxyz \n";
        std::wstring text;
        // Zero to six characters, so empty texts occur too. The eight letters have indexes 0 to 7,
        // which leaves out the terminator.
        for (int i = Pick(0, 6); i > 0; --i)
            text += letters[Pick(0, 7)];
        return text;
    }

    bool AddSection()
    {
        auto where = AnySection();
        const bool sub = Pick(0, 1) == 0;
        // Remembered to see whether the commander made a step. The pointer is only compared: the
        // old top stays in the history while a new group is made, so the two addresses differ. If
        // nothing could be undone it is null, and any new step differs from that.
        KavUndoGroup* top = Top();
        if (sub)
            Commander().AddSubsection(where, L"sub", nullptr, true, true, Pick(0, 1) == 1, true, nullptr);
        else
            Commander().AddSection(where, L"next", nullptr, true, false, nullptr);
        return Top() != top;
    }

    // The newest reachable step; a commit always makes a new one.
    KavUndoGroup* Top()
    {
        // Once everything is undone the current index is -1, so CanUndo has to be asked before
        // GetGroup.
        return History().CanUndo() ? History().GetGroup(History().GetCurrentIndex()) : nullptr;
    }

    bool PasteCopy()
    {
        auto original = AnySection();
        CQVRefPtr<CKavSection> copy(new CKavSection());
        // Going through the archive bytes gives a separate subtree that shares no section with the
        // original, even when it is pasted inside the original.
        EXPECT_TRUE(LoadSection(*copy, SectionBytes(*original)));
        Commander().AddSection(AnySection(), nullptr, copy, true, true, nullptr);
        // Reported as a step without looking; if none was made, the test's comparison of the
        // current index would fail.
        return true;
    }

    void RemoveSection()
    {
        // With only the root left nothing is applied, and Step drops the empty group.
        if (auto section = AnyNonRoot())
            Apply(CCmdBoolData(KavCommandKind::RemoveSection, section, true));
    }

    // Runs with Step's group open. The section s is drawn before the switch, even for choices that
    // pick other sections, and count is the number of its pictures before the edit.
    void EditInGroup(int choice)
    {
        auto s = AnySection();
        auto& pictures = s->GetPictures();
        const int count = static_cast<int>(pictures.size());
        switch (choice) {
        case 3: {
            auto moved = AnyNonRoot();
            auto target = AnySection();
            // A section cannot go into itself or its own subtree, as that would cut it off in a
            // cycle. Its present parent is allowed, which gives moves among siblings.
            if (!moved || target == moved || target->IsDescendantOf(moved.Get()))
                return;
            auto& children = target->GetChildren();
            CQVRefPtr<CKavSection> after;
            // With children present, two draws in three name one to follow; otherwise after stays
            // null.
            if (!children.empty() && Pick(0, 2) > 0)
                after = children[static_cast<size_t>(Pick(0, static_cast<int>(children.size()) - 1))];
            // The draw can hit the moved section when the target is its present parent, and a
            // section cannot follow itself.
            if (after == moved)
                after = nullptr;
            Apply(CCmdMoveSection(KavCommandKind::MoveSection, moved, target, after));
            return;
        }
        case 4:
            Apply(CCmdEditSectionName(KavCommandKind::SetSectionTitle, s, RandomText(), false));
            return;
        case 5:
            // Two commands in one group, so a single undo has to take back both.
            Apply(CCmdStringData(KavCommandKind::SetSectionTemplateName, s, Pick(0, 1) ? L"a.kvl" : L"b.kvl"));
            Apply(CCmdBoolData(KavCommandKind::SetSectionUseTemplate, s, Pick(0, 1) == 1));
            return;
        case 6: {
            KavPictureList added;
            for (int i = Pick(1, 3); i > 0; --i) {
                added.emplace_back(new CKavPicture());
                // Only ten file names are possible, so the same path can be registered more than
                // once.
                added.back()->SetImageId(paths_.AddImageFile(L"C:\\pic" + std::to_wstring(Pick(0, 9)) + L".jpg"));
                added.back()->SetDescription(RandomText());
            }
            std::vector<int32_t> positions;
            // Half of the time the positions stay empty. Otherwise they run on from at: three
            // pictures at 2 get 2, 3 and 4. at may equal count, which is the end of the list.
            if (Pick(0, 1)) {
                const int at = Pick(0, count);
                for (size_t i = 0; i < added.size(); ++i)
                    positions.push_back(at + static_cast<int32_t>(i));
            }
            Apply(CCmdInsertPictures(KavCommandKind::InsertPictures, s, added, positions));
            return;
        }
        case 7:
            // The command has two forms: a list of positions with -1, or an empty list with a
            // number of pictures. The second needs count above 0, or Pick(1, count) would get a
            // reversed range.
            if (Pick(0, 1))
                Apply(CCmdRemovePictures(KavCommandKind::RemovePictures, s, AscendingPositions(*s), -1));
            else if (count > 0)
                Apply(CCmdRemovePictures(KavCommandKind::RemovePictures, s, {}, Pick(1, count)));
            return;
        case 8: {
            auto positions = AscendingPositions(*s);
            if (positions.empty())
                return;
            KavPictureList moved;
            s->GetPicturesAt(positions, moved);
            auto target = AnySection();
            KavPictureList anchors;
            // Anchors are given only for moves within one section. For b = 2 and three moved
            // pictures they are pictures[1], moved[0] and moved[1], so each later picture is tied
            // to the one before it. For b = 0 the first is null. The first anchor may itself be
            // among the moved pictures.
            if (target == s && Pick(0, 1)) {
                const int b = Pick(0, count);
                anchors.push_back(b == 0 ? nullptr : pictures[static_cast<size_t>(b - 1)]);
                for (size_t i = 1; i < moved.size(); ++i)
                    anchors.push_back(moved[i - 1]);
            }
            Apply(CCmdMovePictures(KavCommandKind::MovePictures, target, s, moved, anchors));
            return;
        }
        case 9: {
            const KavCommandKind kinds[] = {KavCommandKind::SetPicturesUseDescription, KavCommandKind::SetPicturesShow,
                                            KavCommandKind::SetPicturesGrayscale, KavCommandKind::SetPicturesNewPage};
            const KavCommandKind kind = kinds[Pick(0, 3)];
            auto positions = AscendingPositions(*s);
            std::vector<int32_t> values;
            // One value for each position, so both lists have the same length. Show and new page
            // take 0 or 1, the other two kinds 0 to 2.
            for (size_t i = 0; i < positions.size(); ++i)
                values.push_back(kind == KavCommandKind::SetPicturesShow || kind == KavCommandKind::SetPicturesNewPage
                                     ? Pick(0, 1)
                                     : Pick(0, 2));
            Apply(CCmdPropPictures(kind, s, positions, values));
            return;
        }
        case 10:
            Apply(CCmdRotatePictures(KavCommandKind::RotatePictures, s, AscendingPositions(*s), Pick(0, 1) ? 90 : -90));
            return;
        case 11:
            if (count > 0)
                Apply(CCmdEditPictureTitle(KavCommandKind::SetPictureDescription, s,
                                           pictures[static_cast<size_t>(Pick(0, count - 1))], RandomText(), false));
            return;
        case 12: {
            // Unlike the cases above, this calls the note directly rather than applying a command;
            // it counts as a step only if the call puts something into the open group.
            CKavTextNote& note = *s->GetNote();
            const int start = Pick(0, note.GetLength());
            // Drawn from start upwards, so the range is never reversed. An empty range makes this
            // an insertion, and an empty text a deletion.
            const int end = Pick(start, note.GetLength());
            const std::wstring text = RandomText();
            note.ReplaceRange(text.c_str(), static_cast<int>(text.size()), start, end);
            return;
        }
        case 13: {
            CKavTextNote& note = *s->GetNote();
            TextCharFormatChange change;
            change.start = Pick(0, note.GetLength());
            change.end = Pick(change.start, note.GetLength());
            // Size and colour always take part, while the low three bits are drawn. The style
            // below is drawn separately, so it can have bits set that the mask leaves out.
            change.mask = static_cast<uint32_t>(Pick(0, 7)) | kCharMaskSize | kCharMaskColor;
            change.style = static_cast<uint8_t>(Pick(0, 7));
            change.size = static_cast<int16_t>(Pick(8, 30));
            change.color = QVColor::FromRgb(static_cast<uint8_t>(Pick(0, 255)), 0, 0);
            if (Pick(0, 1)) {
                change.mask |= kCharMaskFont;
                change.font = Pick(0, 3);
            }
            note.ApplyCharFormat(change);
            return;
        }
        // Two choices share this case, so paragraph formats come up twice as often as any other
        // edit in the group.
        case 14:
        case 15: {
            CKavTextNote& note = *s->GetNote();
            TextParaFormatChange change;
            change.start = Pick(0, note.GetLength());
            change.end = Pick(change.start, note.GetLength());
            change.mask = kParaMaskAlign | kParaMaskLeftIndent | kParaMaskRightIndent | kParaMaskFirstLine;
            change.alignment = static_cast<uint8_t>(Pick(0, 2));
            change.leftIndent = static_cast<float>(Pick(0, 100));
            change.rightIndent = static_cast<float>(Pick(0, 100));
            // May be negative, and then even larger in size than the left indent.
            change.firstLineIndent = static_cast<float>(Pick(-50, 50));
            note.ApplyParaFormat(change);
            return;
        }
        // Not reached from Edit, which passes only 3 to 15.
        default:
            return;
        }
    }

    CKavBaseDocument& document_;
    IKavImagePaths& paths_;
    // The fixed seed makes a failing round and operation come up again on the next run.
    std::mt19937 random_{20261214};
};

TEST(UndoRandom, UndoAllGivesTheStartAndRedoAllTheEnd)
{
    LiveObjectCheck leaks;
    FakeImagePaths paths;
    auto document = std::make_unique<CKavBaseDocument>();
    RandomEditor editor(*document, paths);
    CKavCommander& commander = document->GetCommander();
    KavUndoHistory& history = document->GetUndoHistory();

    // The states the history can still reach, oldest first; the index is where the document is.
    std::deque<std::vector<uint8_t>> states{SectionBytes(*document->GetRoot())};
    // Counts the steps below the present state, so the history's current index is at - 1, and -1
    // when at is 0.
    size_t at = 0;
    int steps = 0;
    for (int round = 0; round < 12; ++round) {
        for (int op = 0; op < 45; ++op) {
            // One roll in ten asks for an undo and one for a redo; when the history has none to
            // offer, the roll becomes an edit.
            const int roll = editor.Pick(0, 9);
            if (roll == 0 && history.CanUndo()) {
                commander.Undo();
                --at;
            } else if (roll == 1 && history.CanRedo()) {
                commander.Redo();
                ++at;
            } else {
                // Without a new step there is no state to record, and the checks below are
                // skipped.
                if (!editor.Edit())
                    continue;
                ++steps;
                // A new step cuts the redo tail, so the states after the present one go too: with
                // at = 5 and nine states, 0 to 5 stay and the new one becomes 6.
                states.resize(at + 1);
                states.push_back(SectionBytes(*document->GetRoot()));
                ++at;
                // Thirty steps lie between 31 states. When the history drops its oldest step the
                // oldest state goes as well, and at moves down with it: from 31 back to 30.
                if (states.size() > KavUndoHistory::kDepthLimit + 1)
                    states.pop_front(), --at;
            }
            ASSERT_EQ(SectionBytes(*document->GetRoot()), states[at]) << "round " << round << ", operation " << op;
            ASSERT_EQ(history.GetCurrentIndex(), static_cast<int>(at) - 1);
        }
        while (history.CanUndo()) {
            // Collected before the undo, because afterwards the current index no longer points at
            // this group.
            std::string kinds;
            for (int i = 0; i < history.GetGroup(history.GetCurrentIndex())->GetCount(); ++i)
                kinds += std::to_string(history.GetGroup(history.GetCurrentIndex())->GetCommand(i)->GetKindIndex()) + " ";
            commander.Undo();
            --at;
            ASSERT_EQ(SectionBytes(*document->GetRoot()), states[at]) << "undo all, round " << round << ", kinds " << kinds;
        }
        // The front is the oldest state still reachable, which is no longer the empty document
        // once the limit has dropped steps.
        ASSERT_EQ(SectionBytes(*document->GetRoot()), states.front()) << "undo all, round " << round;
        while (history.CanRedo()) {
            commander.Redo();
            ++at;
            ASSERT_EQ(SectionBytes(*document->GetRoot()), states[at]) << "redo all, round " << round << " at " << at;
        }
        ASSERT_EQ(SectionBytes(*document->GetRoot()), states.back()) << "redo all, round " << round;
        at = states.size() - 1;
    }
    // Of 540 operations some are undos, redos or edits that did nothing; this makes sure that
    // enough real steps were tested.
    EXPECT_GT(steps, 300);
    // Frees the document before the leak check is destroyed. editor, commander and history refer
    // into it and must not be used after this.
    document.reset();
}

}  // namespace
