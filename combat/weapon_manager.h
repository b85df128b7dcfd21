// A weapon hit box of the hero. For now it holds the damage range that the hero sends it;
// the strikes themselves come with the fighting.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/reflect.h"

class WeaponManager : public seven::Behaviour {
    SEVEN_COMPONENT(WeaponManager)
public:
    int damageMin = 10;   ///< Lower bound of a blow's damage roll, included.
    int damageMax = 15;   ///< Upper bound, excluded.
    bool isElectrified = false;   ///< Perun's blessing: blows electrify.
    bool isPoison = false;        ///< Veles's blessing: blows poison.

    /// Copies the run record's damage range from the hero (the object tagged "Player").
    void GetData();

    template <class V> void reflect(V& v) {
        v("damageMin", damageMin);
        v("damageMax", damageMax);
        v("isElectrified", isElectrified);
        v("isPoison", isPoison);
    }
};
