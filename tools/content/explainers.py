"""The animated explainer topics that fit each lesson, in the order the lesson's picker shows them.
Topic ids are those of the explainer player's catalogue."""

TOPICS = {
    "4AM": {"M2": ["thales"], "M4": ["systems"], "M5": ["identity", "diff_squares"], "M7": ["linear", "affine"],
            "M8": ["stats"], "M9": ["pythagore", "trig_right"], "M10": ["vectors"], "M11": ["inscribed_angle"],
            "M12": ["space_geo"], "MR": ["pythagore", "thales", "identity", "systems"]},
    "1AS": {"M1": ["sets"], "M3": ["second_degree"], "M4": ["sign"], "M5": ["trig_circle"], "M6": ["vectors"],
            "M7": ["affine"], "M8": ["stats"]},
    "2AS": {"M1": ["func_comp"], "M2": ["second_degree", "quadratic", "sign"], "M3": ["derivative"],
            "M4": ["stats", "probability"], "M5": ["barycenter"], "M6": ["limits"],
            "M7": ["trig_circle", "oriented_angles"], "M8": ["scalar_product"], "M9": ["sequences"],
            "LETTRES": ["sequences", "stats"], "ECO": ["sequences", "stats"]},
    "3AS": {"M1": ["sequences"], "M2": ["limits"], "M3": ["derivative", "graphical_discussion"], "M4": ["integral"],
            "M5": ["exp_log"], "M6": ["complex"], "M7": ["space_geo"], "M8": ["probability", "prob_tree"],
            "MR": ["limits", "derivative", "integral", "complex"], "LETTRES": ["sequences"],
            "ECO": ["sequences", "probability"]},
}
