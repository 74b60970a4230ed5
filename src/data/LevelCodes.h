// The integer codes of the level file: a cell code is column x 100 + row, an object code is
// id x 10000 + cell code. Decoded by integer division and remainder.
#pragma once

namespace varn {

struct LevelCodes {
    static constexpr int Columns = 20;  // across the field
    static constexpr int Rows = 90;     // along it, from the entry (row 0) towards the exit

    static constexpr int Cell(int x, int y) { return x * 100 + y; }
    static constexpr int CellX(int cell) { return cell / 100; }
    static constexpr int CellY(int cell) { return cell % 100; }
    static constexpr bool InField(int cell) {
        return cell >= 0 && CellX(cell) < Columns && CellY(cell) < Rows;
    }

    static constexpr int Object(int id, int cell) { return id * 10000 + cell; }
    static constexpr int ObjectId(int code) { return code / 10000; }
    static constexpr int ObjectCell(int code) { return code % 10000; }
    // Template lists are indexed by the id's last digit (pick-ups use the whole id).
    static constexpr int TemplateIndex(int code) { return ObjectId(code) % 10; }

    // Pick-up ids 90 to 99 name a "PickUps/PickUp" template; every other id is a gun.
    static constexpr bool IsPickUpTemplateId(int id) { return id >= 90 && id <= 99; }
};

}  // namespace varn
