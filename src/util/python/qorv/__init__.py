# The system's scripting modules: util, ui, hwk and zntl, each over the
# extension module of the same name with a leading underscore, which the
# plug-in creates before any script runs.
