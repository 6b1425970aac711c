"""placeholder"""
MODULES = []
