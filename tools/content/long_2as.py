"""Long exercises of the series for 2AS, by module (see long_exercises.py)."""
from content_lib import long_ex as L

LONG = {}
