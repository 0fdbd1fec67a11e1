#pragma once
// Which shape id each page object got, for connector rules between shapes.
// The writer draws no connectors, so no rule is ever recorded or written.

#include <cstdint>
#include <map>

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

private:
    std::map<int32_t, uint32_t> shapes_;
};
