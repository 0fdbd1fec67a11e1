#pragma once
// Which shape id each page object got, and the connector rules between
// shapes written as the drawing's solver container. The writer draws no
// connectors, so it records no rule and no solver container is written.

#include <cstdint>
#include <map>
#include <vector>

class EscherEx;

constexpr uint16_t kEscherSolverContainer = 0xF005;
constexpr uint16_t kEscherConnectorRule = 0xF012;

// A connector between two shapes: the shapes as page-object numbers until
// MapRule gives their shape ids.
struct EscherConnectorRule {
    uint32_t ruleId = 0;
    uint32_t shapeA = 0;
    uint32_t shapeB = 0;
    uint32_t connector = 0;
    uint32_t siteA = 0;
    uint32_t siteB = 0;
};

class EscherSolverContainer {
public:
    virtual ~EscherSolverContainer() = default;

    // A later shape for the same object number replaces the earlier one.
    void AddShape(int32_t objectNumber, uint32_t shapeId) { shapes_[objectNumber] = shapeId; }
    // 0 when the object got no shape.
    uint32_t GetShapeId(int32_t objectNumber) const
    {
        auto it = shapes_.find(objectNumber);
        return it == shapes_.end() ? 0 : it->second;
    }
    size_t ShapeCount() const { return shapes_.size(); }

    void AddRule(const EscherConnectorRule& rule) { rules_.push_back(rule); }
    // The rule's object numbers become the shape ids those objects got.
    virtual void MapRule(EscherConnectorRule& rule) const;
    // The solver container with one record per rule, its shapes mapped;
    // nothing without a rule.
    virtual void Write(EscherEx& escher) const;

private:
    std::map<int32_t, uint32_t> shapes_;
    std::vector<EscherConnectorRule> rules_;
};
