/*
 * Turns connector rules, kept with page-object numbers, into records that name shape ids. The
 * shapes have to be registered before Write, because an object without one maps to 0.
 */
#include "report/ppt/EscherSolverContainer.h"

#include "report/ppt/EscherEx.h"

namespace {
constexpr uint32_t kConnectorRuleBytes = 24;
constexpr uint16_t kConnectorRuleVersion = 1;
}

void EscherSolverContainer::MapRule(EscherConnectorRule& rule) const
{
    // Works once per rule: a second call would look up shape ids as if they were object numbers.
    rule.shapeA = GetShapeId(static_cast<int32_t>(rule.shapeA));
    rule.shapeB = GetShapeId(static_cast<int32_t>(rule.shapeB));
    rule.connector = GetShapeId(static_cast<int32_t>(rule.connector));
}

void EscherSolverContainer::Write(EscherEx& escher) const
{
    if (rules_.empty())
        return;
    escher.OpenContainer(kEscherSolverContainer, static_cast<uint16_t>(rules_.size()));
    // The loop variable is a copy, so the stored rules keep their object numbers and Write can run
    // again.
    for (EscherConnectorRule rule : rules_) {
        MapRule(rule);
        escher.AddAtom(kConnectorRuleBytes, kEscherConnectorRule, kConnectorRuleVersion);
        escher.Writer()
            .WriteU32(rule.ruleId)
            .WriteU32(rule.shapeA)
            .WriteU32(rule.shapeB)
            .WriteU32(rule.connector)
            .WriteU32(rule.siteA)
            .WriteU32(rule.siteB);
    }
    escher.CloseContainer();
}
