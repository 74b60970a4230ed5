// A width x height field of cells, one object per cell, with optional world-position conversions.
#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "platform/core/Math.h"

namespace varn {

struct OnGridObjectChangedEventArgs {
    int x = 0;
    int y = 0;
};

// A cell's column and row.
struct GridXY {
    int x = 0;
    int y = 0;
};

template <typename TGridObject>
class Grid {
public:
    using CreateGridObject = std::function<TGridObject(Grid&, int x, int y)>;
    using ChangedHandler = std::function<void(const OnGridObjectChangedEventArgs&)>;

    // Cells are created column by column (x outer, y inner, both ascending).
    Grid(int width, int height, float cellSize, Vector3 originPosition,
         const CreateGridObject& createGridObject);

    // Cell objects may hold a pointer back to their grid, so the grid stays where it was built.
    Grid(const Grid&) = delete;
    Grid& operator=(const Grid&) = delete;

    int GetWidth() const { return width; }
    int GetHeight() const { return height; }
    float GetCellSize() const { return cellSize; }

    // Null outside the grid.
    TGridObject* GetGridObject(int x, int y);
    const TGridObject* GetGridObject(int x, int y) const;
    TGridObject* GetGridObject(Vector3 worldPosition);

    // Outside the grid nothing happens.
    void SetGridObject(int x, int y, TGridObject value);
    void SetGridObject(Vector3 worldPosition, TGridObject value);
    void TriggerGridObjectChanged(int x, int y);

    // Returns a handle for RemoveOnGridObjectChanged.
    int AddOnGridObjectChanged(ChangedHandler handler);
    void RemoveOnGridObjectChanged(int handle);

    // Corner of cell (x, y) in the world's x-y plane.
    Vector3 GetWorldPosition(int x, int y) const;
    GridXY GetXY(Vector3 worldPosition) const;

private:
    bool IsInside(int x, int y) const { return x >= 0 && x < width && y >= 0 && y < height; }
    int IndexOf(int x, int y) const { return x * height + y; }

    int width;
    int height;
    float cellSize;
    Vector3 originPosition;
    std::vector<TGridObject> gridArray;  // [x, y] stored at x * height + y
    std::vector<std::pair<int, ChangedHandler>> onGridObjectChanged;
    int nextHandle = 1;
};

template <typename TGridObject>
Grid<TGridObject>::Grid(int width_, int height_, float cellSize_, Vector3 originPosition_,
                        const CreateGridObject& createGridObject)
    : width(std::max(0, width_)),
      height(std::max(0, height_)),
      cellSize(cellSize_),
      originPosition(originPosition_) {
    gridArray.reserve(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) gridArray.push_back(createGridObject(*this, x, y));
    }
}

template <typename TGridObject>
TGridObject* Grid<TGridObject>::GetGridObject(int x, int y) {
    return IsInside(x, y) ? &gridArray[IndexOf(x, y)] : nullptr;
}

template <typename TGridObject>
const TGridObject* Grid<TGridObject>::GetGridObject(int x, int y) const {
    return IsInside(x, y) ? &gridArray[IndexOf(x, y)] : nullptr;
}

template <typename TGridObject>
TGridObject* Grid<TGridObject>::GetGridObject(Vector3 worldPosition) {
    const GridXY cell = GetXY(worldPosition);
    return GetGridObject(cell.x, cell.y);
}

template <typename TGridObject>
void Grid<TGridObject>::SetGridObject(int x, int y, TGridObject value) {
    if (!IsInside(x, y)) return;
    gridArray[IndexOf(x, y)] = std::move(value);
    TriggerGridObjectChanged(x, y);
}

template <typename TGridObject>
void Grid<TGridObject>::SetGridObject(Vector3 worldPosition, TGridObject value) {
    const GridXY cell = GetXY(worldPosition);
    SetGridObject(cell.x, cell.y, std::move(value));
}

template <typename TGridObject>
void Grid<TGridObject>::TriggerGridObjectChanged(int x, int y) {
    if (onGridObjectChanged.empty()) return;
    const OnGridObjectChangedEventArgs args{x, y};
    // A copy, so a handler may unsubscribe itself while being called. The path finder's is
    // usually the only one, and a whole field is set a cell at a time: then only it is copied.
    if (onGridObjectChanged.size() == 1) {
        const ChangedHandler handler = onGridObjectChanged.front().second;
        handler(args);
        return;
    }
    const auto handlers = onGridObjectChanged;
    for (const auto& entry : handlers) entry.second(args);
}

template <typename TGridObject>
int Grid<TGridObject>::AddOnGridObjectChanged(ChangedHandler handler) {
    const int handle = nextHandle++;
    onGridObjectChanged.emplace_back(handle, std::move(handler));
    return handle;
}

template <typename TGridObject>
void Grid<TGridObject>::RemoveOnGridObjectChanged(int handle) {
    std::erase_if(onGridObjectChanged, [handle](const auto& entry) { return entry.first == handle; });
}

template <typename TGridObject>
Vector3 Grid<TGridObject>::GetWorldPosition(int x, int y) const {
    return originPosition + Vector3(x * cellSize, y * cellSize, 0);
}

template <typename TGridObject>
GridXY Grid<TGridObject>::GetXY(Vector3 worldPosition) const {
    return {static_cast<int>(std::floor((worldPosition.x - originPosition.x) / cellSize)),
            static_cast<int>(std::floor((worldPosition.y - originPosition.y) / cellSize))};
}

}  // namespace varn
